#pragma once
// The Qt side of menus. A form's TMainMenu becomes its QMenuBar; submenus and
// TPopupMenus become QMenus, filled from the item tree each time they open.
// Qt owns the behaviour (opening, hovering, keyboard navigation, access keys);
// the items own size and picture when their menu is owner-drawn.
//
// Owner drawing. A proxy style, the Qt side the host shares with the Qt style
// (vcl/MenuProxyStyle.h), answers Qt's questions about an owner-drawn item:
// - its size is what TMenuItem::MeasureItem gives on a canvas in the menu's
//   font, exactly, asked anew every time the menu opens (the menu bar: when it
//   is built and by DrawMenuBar). No shortcut text is handed to Qt for such an
//   item, so Qt adds no shortcut column to the width; the shortcuts work all
//   the same (below). A size is kept within the screen, and an item is at
//   least one pixel wide.
// - its picture: TMenuItem::DrawItem paints on a canvas over a bitmap of the
//   item's size, so the item's rectangle on that canvas is (0, 0, width,
//   height); Selected is True for the highlighted item. Before the call the
//   canvas holds the menu's font in clMenuText (clHighlightText when
//   selected), a default pen, and a brush of clMenu (clHighlight) with which
//   the bitmap is filled. The bitmap is then copied to the item's place in the
//   menu. An item whose OnDrawItem is unassigned is drawn by Qt's style.
// - on top of the owner drawing, as the platform does, a drop-down or popup
//   item that opens a submenu gets its arrow (vcl/MenuDecorations.h) in the
//   colour the canvas font was left in.
// - a drop-down or popup menu gets the platform's flat one-pixel frame in
//   clBtnShadow, outside its items.
// - the bar's area beside its items is painted in clMenuBar.
// - every drop-down and popup menu casts the platform's soft shadow to the
//   right and below, which the compositor draws outside the menu's window
//   (menushadow/MenuShadow.h); without a compositor the menu is as it was.
// A menu that is not owner-drawn is drawn by Qt with captions, images, check
// marks and shortcut texts.
//
// When a submenu opens, its parent item is clicked (OnClick may fill it), then
// its subitems get automatic access keys (AutoHotkeys: an item without a free
// "&" gets one before the first free letter or digit of its caption, which is
// written into the caption) and redundant separators are hidden
// (AutoLineReduction: leading, trailing and repeated ones). Right-to-left menus
// (TMenu::IsRightToLeft) are laid out mirrored.
//
// Shortcuts. Each shortcut key of the form's popup menu and main menu is
// watched in the form's window; pressing it finds the first item with that
// shortcut, in the popup menu first, and clicks its parent items and then the
// item, stopping at a disabled one.

#include <map>
#include <memory>

#include "vcl/Menus.h"

class QLayout;
class QMenu;
class QMenuBar;
class QObject;
class QPoint;
class QShortcut;
class QWidget;
class TMenuHost;

class TFormMenus {
 public:
  // Window is the form's window; Layout places the menu bar above its client area.
  TFormMenus(QWidget* Window, QLayout* Layout);
  ~TFormMenus();
  TFormMenus(const TFormMenus&) = delete;
  TFormMenus& operator=(const TFormMenus&) = delete;

  // Shows Menu as the window's menu bar (nullptr removes the bar). The host
  // listens to the menu's OnChange while it shows the menu.
  void SetMainMenu(TMainMenu* Menu);
  void SetPopupMenu(TPopupMenu* Menu);
  // Opens the popup menu at a point of the screen.
  void Popup(const QPoint& ScreenPos);
  // Measures and paints the menu bar again at once.
  void RedrawMenuBar();

  // The Qt widgets, for tests: the bar, the popup menu's top QMenu, and the
  // QMenu that shows Item's subitems (nullptr until it was first needed).
  QMenuBar* MenuBar() const;
  QMenu* PopupMenuWidget() const;
  QMenu* SubMenuOf(const TMenuItem* Item) const;

 private:
  void SyncShortCuts();
  void DispatchShortCut(TShortCut Key);

  QWidget* window_;
  QLayout* layout_;
  std::unique_ptr<QObject> anchor_;  // the context of the shortcuts' connections
  std::unique_ptr<TMenuHost> main_;
  std::unique_ptr<TMenuHost> popup_;
  std::map<TShortCut, QShortcut*> shortcuts_;
};

// Measures and paints the menu bar of a form's window again; false when the window has none.
bool RedrawMenuBar(QWidget* Window);
