/*
 * Turns the style option Qt paints a menu entry with into the plain record the painter works from.
 * PaintsAsMenuItem tells which entry types qualify; DescribeMenuItem fills the record from its
 * arguments alone and keeps no state.
 */
#include "qtstyle/QtMenuItem.h"

#include <QStyleOptionMenuItem>

namespace {

// Qt appends an action's shortcut to the text it hands the style, after a tab.
constexpr QChar kShortCutSeparator = u'\t';

std::string Utf8(QStringView Text) { return Text.toUtf8().toStdString(); }

}  // namespace

bool PaintsAsMenuItem(const QStyleOptionMenuItem& Option) {
  switch (Option.menuItemType) {
    case QStyleOptionMenuItem::Normal:
    case QStyleOptionMenuItem::DefaultItem:
    case QStyleOptionMenuItem::SubMenu:
    case QStyleOptionMenuItem::Separator:
      return true;
    default:
      return false;
  }
}

TQtMenuItem DescribeMenuItem(const QStyleOptionMenuItem& Option, bool MenuBarItem) {
  TQtMenuItem item;
  const bool separator = Option.menuItemType == QStyleOptionMenuItem::Separator;
  // A separator with a text or an icon becomes a section title, so SectionTitle and Separator are
  // never both set.
  item.SectionTitle = separator && (!Option.text.isEmpty() || !Option.icon.isNull());
  item.Separator = separator && !item.SectionTitle;
  const QStringView text(Option.text);
  // Only the first tab splits the text: "Open\tCtrl+O" gives the caption "Open" and the shortcut
  // "Ctrl+O"; without a tab the whole text is the caption.
  const qsizetype tab = text.indexOf(kShortCutSeparator);
  item.Caption = item.Separator ? "-" : Utf8(tab < 0 ? text : text.left(tab));
  if (!item.Separator && tab >= 0) item.ShortCutText = Utf8(text.mid(tab + 1));
  item.Icon = Option.icon;
  item.MenuHasImages = !MenuBarItem || Option.maxIconWidth > 0 || !Option.icon.isNull();
  item.Enabled = (Option.state & QStyle::State_Enabled) != 0;
  item.Checkable = !separator && Option.checkType != QStyleOptionMenuItem::NotCheckable;
  // A checked flag on an item that is not checkable is dropped.
  item.Checked = item.Checkable && Option.checked;
  item.RadioItem = Option.checkType == QStyleOptionMenuItem::Exclusive;
  item.Default = Option.menuItemType == QStyleOptionMenuItem::DefaultItem;
  item.SubMenu = Option.menuItemType == QStyleOptionMenuItem::SubMenu;
  item.MenuBarItem = MenuBarItem;
  item.RightToLeft = Option.direction == Qt::RightToLeft;
  return item;
}
