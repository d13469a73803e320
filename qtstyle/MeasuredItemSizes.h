#pragma once
// The sizes the style's items were measured at. Qt measures every item of a
// menu twice whenever one action of it changes, and a menu of thousands of
// items is measured anew for each action a program changes while it is shown:
// an item shown as before, in the same font, takes the size it was measured
// at. What is kept is bounded in bytes (all of it is forgotten when it would
// grow beyond), holds no item with a long caption, and is forgotten when the
// installed fonts change (text measures anew then).

#include <QFont>
#include <QObject>
#include <QSize>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "qtstyle/QtMenuItem.h"

class TMeasuredItemSizes {
 public:
  TMeasuredItemSizes() = default;
  TMeasuredItemSizes(const TMeasuredItemSizes&) = delete;
  TMeasuredItemSizes& operator=(const TMeasuredItemSizes&) = delete;

  // Item is the one measured next.
  void Expect(const TQtMenuItem& Item);
  // The size of the item expected, in Font: as measured before, else what Measure gives.
  QSize Of(const QFont& Font, const std::function<QSize()>& Measure);

 private:
  // What an item shown to the painter measures by, its picture aside.
  struct TKey {
    std::string Caption;
    std::string ShortCutText;
    uint16_t Flags = 0;  // whether it has an icon, and its other attributes
    uint8_t Font = 0;    // which of the fonts kept it was measured in
    friend bool operator==(const TKey&, const TKey&) = default;
  };
  struct TKeyHash {
    size_t operator()(const TKey& Key) const;
  };
  // The index of Font among those kept, keeping it; when there are too many, all is forgotten first.
  uint8_t FontIndex(const QFont& Font);
  void Forget();
  // Forgets what was measured whenever the running application's installed fonts change.
  void WatchFonts();

  std::unordered_map<TKey, QSize, TKeyHash> sizes_;
  size_t kept_bytes_ = 0;  // what the sizes kept take, by the estimate of KeptBytes
  std::vector<QFont> fonts_;
  TKey expected_;
  bool keeps_expected_ = false;  // a caption too long is measured every time
  QObject font_watch_;           // the connections to the application, ended with this object
  const QObject* watched_ = nullptr;
};
