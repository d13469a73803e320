#pragma once
// The live preview: a real menu bar with its first menu dropped down, and a
// context menu with a right-to-left copy, all painted by KelvMenuStyle, the
// code that paints every program's menus, with the settings being edited.
// The menus sit in the window as plain widgets and let the mouse through, so
// that they show one item selected and never open, close or grab input.

#include <QWidget>

#include <memory>

class KelvMenuStyle;
class QMenu;
class QMenuBar;
class TKelvMenu;

class TSettingsPreview : public QWidget {
 public:
  explicit TSettingsPreview(QWidget* Parent = nullptr);
  ~TSettingsPreview() override;

  // Shows the menus as Painter would paint them once saved.
  void Show(const TKelvMenu& Painter);

  QMenuBar* MenuBar() const { return menu_bar_; }
  QMenu* DropDown() const { return drop_down_; }

 private:
  std::unique_ptr<KelvMenuStyle> style_;
  QMenuBar* menu_bar_;
  QMenu* drop_down_;
};
