#include "qtstyle/QtMenuItem.h"

#include <QStyleOptionMenuItem>

namespace {

// Qt appends an action's shortcut to the text it hands the style, after a tab.
constexpr QChar kShortCutSeparator = u'\t';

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
  item.SectionTitle = separator && (!Option.text.isEmpty() || !Option.icon.isNull());
  item.Separator = separator && !item.SectionTitle;
  item.Caption = item.Separator ? "-" : Option.text.section(kShortCutSeparator, 0, 0).toStdString();
  const qsizetype tab = Option.text.indexOf(kShortCutSeparator);
  if (!item.Separator && tab >= 0) item.ShortCutText = Option.text.mid(tab + 1).toStdString();
  item.Icon = Option.icon;
  item.MenuHasImages = !MenuBarItem || Option.maxIconWidth > 0 || !Option.icon.isNull();
  item.Enabled = (Option.state & QStyle::State_Enabled) != 0;
  item.Checkable = !separator && Option.checkType != QStyleOptionMenuItem::NotCheckable;
  item.Checked = item.Checkable && Option.checked;
  item.RadioItem = Option.checkType == QStyleOptionMenuItem::Exclusive;
  item.Default = Option.menuItemType == QStyleOptionMenuItem::DefaultItem;
  item.SubMenu = Option.menuItemType == QStyleOptionMenuItem::SubMenu;
  item.MenuBarItem = MenuBarItem;
  item.RightToLeft = Option.direction == Qt::RightToLeft;
  return item;
}
