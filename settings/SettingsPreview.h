#pragma once
// The live preview, painted by KelvMenuStyle, the code that paints every
// program's menus, with the settings being edited:
// - two menu bars a person can use, one left to right and one right to left
//   with Hebrew captions: their menus open by mouse (the first bar's by
//   keyboard too: Alt and its access keys), submenus open, the pointer
//   selects, and a right click opens a context menu;
// - a sheet of sample menus that shows every kind of item and every state at
//   once (selected, checked, disabled, choices, toggles, section titles,
//   monochrome and translucent images), scaled down and laid out in one row
//   or two, whichever shows it larger, so that it is whole at any size.
// The menus' shortcuts are only shown: the keys stay the window's.

#include <QWidget>

#include <memory>
#include <vector>

class KelvMenuStyle;
class QMenu;
class QImage;
class QMenuBar;
class TKelvMenu;

class TSettingsPreview : public QWidget {
 public:
  explicit TSettingsPreview(QWidget* Parent = nullptr);
  ~TSettingsPreview() override;

  // Shows the menus as Painter would paint them once saved.
  void Show(const TKelvMenu& Painter);

  // The bars a person uses, and the context menu a right click opens.
  QMenuBar* MenuBar() const { return menu_bar_; }
  QMenuBar* MirroredMenuBar() const { return mirrored_bar_; }
  QMenu* ContextMenu() const { return context_; }
  // The sample sheet's drop-down menu, and the sheet's scale and place as shown now.
  QMenu* DropDown() const { return drop_down_; }
  QRect SheetPlace() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void contextMenuEvent(QContextMenuEvent* Event) override;

 private:
  void BuildBars();
  void BuildSheet();
  void Arrange(int Columns);
  void ArrangeToFit();
  QRect SheetArea() const;

  std::unique_ptr<KelvMenuStyle> style_;
  QMenuBar* menu_bar_ = nullptr;
  QMenuBar* mirrored_bar_ = nullptr;
  QMenu* context_ = nullptr;
  QMenu* mirrored_context_ = nullptr;
  // The sheet is never shown itself: it is drawn into the preview, scaled.
  std::unique_ptr<QWidget> sheet_;
  std::vector<QWidget*> samples_;
  QMenu* drop_down_ = nullptr;
  int columns_ = 0;
  std::unique_ptr<QImage> sheet_picture_;
};
