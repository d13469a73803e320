#pragma once
// The width Qt adds to a menu for the widest shortcut text, on top of the
// widest item. The painter measures each shortcut within its item, so the
// style hands Qt every item that much narrower. Finding the widest text goes
// through all the menu's actions, and Qt asks once per item: the width is
// kept per menu until its actions or its font change.

#include <QObject>

#include <optional>
#include <unordered_map>

class QMenu;

class TShortCutColumns : public QObject {
 public:
  int WidthOf(const QMenu& Menu);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  // Every menu watched, with its width while it is known.
  std::unordered_map<const QObject*, std::optional<int>> widths_;
};
