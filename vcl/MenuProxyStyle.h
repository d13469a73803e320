#pragma once
// Qt's questions about menus whose items a TMenuItem measures and paints,
// answered one way for the menu host's owner-drawn menus and for the Qt style.
// Qt asks its style; this proxy style finds the item behind each question
// (a hook) and answers:
// - an item's size: what TMenuItem::MeasureItem gives on a canvas preset in
//   the item's font (a menu bar's items show the bar's font, which Qt leaves
//   out of their option), less what Qt adds to the menu's width for its
//   shortcut column, kept within the screen (vcl/MenuItemPicture);
// - its picture: TMenuItem::DrawItem on a bitmap of its own, in the look the
//   option gives (selected, submenu arrow, layout direction); an item whose
//   OnDrawItem is unassigned is left to the base style;
// - the menus and bars that are ours have no margins, a menu the platform's
//   flat frame, and their empty areas the colours the hooks give, with the
//   column a hook may give running down a menu's leading edge behind what no
//   item covers (a widget action's widget lies over the menu's empty area);
// - under a style sheet, system colours are those of the palette Qt hands
//   over (a sheet's text colour among them), and a menu whose items the sheet
//   paints itself has its separators from the base style too.
// Nothing thrown while answering reaches Qt, whose event loop cannot carry it:
// the base style answers instead, and the first failure is told.
//
// Qt asks styles from the GUI thread only; nothing here is meant for another.

#include <QProxyStyle>

#include <functional>
#include <optional>
#include <string>

#include "vcl/MenuItemPicture.h"

class QStyleOptionMenuItem;
class TMenuItem;

class TMenuProxyStyle : public QProxyStyle {
 public:
  // Over Base (the style takes it over).
  explicit TMenuProxyStyle(QStyle* Base);

  QSize sizeFromContents(ContentsType Type, const QStyleOption* Option, const QSize& Size,
                         const QWidget* Widget) const override;
  void drawControl(ControlElement Element, const QStyleOption* Option, QPainter* Painter,
                   const QWidget* Widget) const override;
  void drawPrimitive(PrimitiveElement Element, const QStyleOption* Option, QPainter* Painter,
                     const QWidget* Widget) const override;
  int pixelMetric(PixelMetric Metric, const QStyleOption* Option, const QWidget* Widget) const override;

  // The size Qt is given for Item in Font, shown by the menu or bar Widget: its
  // measured size, with the room for a check mark in a drop-down or popup menu.
  QSize ItemSize(TMenuItem& Item, const QFont& Font, const QWidget* Widget, bool MenuBarItem) const;

 protected:
  // The item behind an item Qt asks about, set up to be measured or painted in
  // Font; MenuBarItem for a top-level item of a menu bar. nullptr leaves the
  // item to the base style.
  virtual TMenuItem* ItemBehind(const QStyleOptionMenuItem& Option, const QWidget* Widget, bool MenuBarItem,
                                const QFont& Font) const = 0;
  // Whether Widget is a drop-down or popup menu, or a menu bar, whose look is ours.
  virtual bool IsOurMenu(const QWidget* Widget) const = 0;
  virtual bool IsOurMenuBar(const QWidget* Widget) const = 0;
  // The colour of a menu beside and under its items, painted in Palette; none
  // leaves the area beside them to the base style's menu panel (the items cover the rest).
  virtual std::optional<QColor> MenuColor(const QPalette& Palette) const = 0;
  // The colour of a menu bar beside its items, painted in Palette.
  virtual QColor MenuBarColor(const QPalette& Palette) const = 0;
  // The column at the leading edge of the menu Widget, inside its frame, in
  // the empty area; by default none (0 wide).
  struct TMenuColumn {
    int Width = 0;
    QColor Color;
  };
  virtual TMenuColumn MenuColumn(const QStyleOption& Option, const QWidget* Widget) const;
  // The font the items of Widget are measured and painted in, given Font, the
  // one Qt shows them in; by default Font itself, as the class library takes it.
  virtual QFont ItemCanvasFont(const QFont& Font, const QWidget* Widget) const;
  // The width Qt adds to the items of the menu Widget for its shortcut column.
  virtual int ShortCutColumnWidth(const QWidget* Widget) const;
  // Runs the item's measuring or drawing. By default what it throws fails the answer.
  virtual void RunItemHandler(const std::function<void()>& Handler) const;
  // Tells that the base style answered because of What; called once in the style's life.
  virtual void ReportFailure(const std::string& What) const = 0;
  // What Item measures on a canvas preset in Font, the item ItemBehind gave last.
  virtual QSize MeasuredSize(TMenuItem& Item, const QFont& Font) const;

 private:
  bool PaintItem(ControlElement Element, const QStyleOptionMenuItem& Option, QPainter& Painter,
                 const QWidget* Widget) const;
  void PaintMenuEmptyArea(const QStyleOption& Option, QPainter& Painter, const QWidget* Widget) const;
  void PaintMenuPanel(const QStyleOption& Option, QPainter& Painter) const;
  void PaintMenuColumn(const QStyleOption& Option, QPainter& Painter, const QWidget* Widget) const;
  bool SheetPaintsItems(const QWidget* Widget) const;
  template <class F>
  bool Contained(F&& Work) const;
  void TellFailureOnce(const std::string& What) const;

  mutable TBitmap measure_bitmap_;
  mutable TMenuItemBitmaps item_bitmaps_;
  mutable bool failure_told_ = false;
  // While SheetPaintsItems asks the widget's style: nothing is painted, and whether a plain item came here.
  mutable bool probing_ = false;
  mutable bool probe_reached_ = false;
};
