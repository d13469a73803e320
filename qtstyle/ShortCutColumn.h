#pragma once
// The width Qt adds to a menu for the widest shortcut text, on top of the
// widest item. The painter measures each shortcut within its item, so the
// style hands Qt every item that much narrower. Finding the widest text goes
// through all the menu's actions, and Qt asks once per item: the width is
// kept per menu until its actions or its font change. Which shortcuts count
// depends on whether the menu opened as a context menu, which Qt decides at
// each opening: a width is kept for either kind.

#include <QObject>

#include <array>
#include <optional>
#include <unordered_map>

class QMenu;

class TShortCutColumns : public QObject {
 public:
  int WidthOf(const QMenu& Menu);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  // The widths of a menu opened from a menu bar and as a context menu, while known.
  using TWidths = std::array<std::optional<int>, 2>;
  // Every menu watched, with its widths.
  std::unordered_map<const QObject*, TWidths> widths_;
};
