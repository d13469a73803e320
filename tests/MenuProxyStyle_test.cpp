// The Qt side that the menu host and the Qt style share: whatever fails behind
// an item Qt asks about stays in the style.

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <gtest/gtest.h>

#include <stdexcept>

#include "vcl/MenuProxyStyle.h"

namespace {

// What the item behind every question does.
enum TBehind { bhNone, bhLibraryError, bhOtherThrow };

// A style over Fusion whose item behind every question is none or fails, and
// that counts the failures it tells of.
class TProbeStyle : public TMenuProxyStyle {
 public:
  explicit TProbeStyle(TBehind Behind) : TMenuProxyStyle(QStyleFactory::create("Fusion")), behind_(Behind) {}
  int Told() const { return told_; }

 protected:
  // With bhNone the null result makes the probe the reference that the failing ones are measured
  // against.
  TMenuItem* ItemBehind(const QStyleOptionMenuItem&, const QWidget*, bool, const QFont&) const override {
    if (behind_ == bhLibraryError) throw std::runtime_error("the item is gone");
    // An int is no std::exception, so a handler for that type alone would let it through.
    if (behind_ == bhOtherThrow) throw 7;
    return nullptr;
  }
  // Both answers ignore the widget, so the test can pass one QMenu for menu items and menu bar
  // items alike.
  bool IsOurMenu(const QWidget*) const override { return true; }
  bool IsOurMenuBar(const QWidget*) const override { return true; }
  std::optional<QColor> MenuColor(const QPalette&) const override { return QColor(Qt::white); }
  QColor MenuBarColor(const QPalette&) const override { return QColor(Qt::white); }
  void ReportFailure(const std::string&) const override { ++told_; }

 private:
  TBehind behind_;
  // Mutable because ReportFailure is const and still has to count.
  mutable int told_ = 0;
};

QStyleOptionMenuItem ItemOption(const QMenu& Menu) {
  QStyleOptionMenuItem option;
  // Comes first because initFrom fills in the rectangle and state from the widget, which the lines
  // below replace.
  option.initFrom(&Menu);
  option.rect = QRect(0, 0, 120, 22);
  // The tab parts the caption from the shortcut text, and the ampersand marks the mnemonic.
  option.text = QStringLiteral("&Open\tCtrl+O");
  option.menuItemType = QStyleOptionMenuItem::Normal;
  option.state = QStyle::State_Enabled | QStyle::State_Selected;
  option.font = Menu.font();
  return option;
}

QImage Painted(const QStyle& Style, QStyle::ControlElement Element, const QStyleOptionMenuItem& Option,
               const QWidget* Widget) {
  QImage picture(Option.rect.size(), QImage::Format_RGB32);
  // A new QImage holds uninitialised pixels; without the fill, places the style leaves unpainted
  // could differ between two equal paintings.
  picture.fill(Qt::black);
  QPainter painter(&picture);
  Style.drawControl(Element, &Option, &painter, Widget);
  return picture;
}

TEST(MenuProxyStyle, WhateverFailsBehindAnItemLeavesItToTheBaseStyleAndIsToldOnce) {
  QMenu menu;
  const QStyleOptionMenuItem option = ItemOption(menu);
  const TProbeStyle plain(bhNone);
  for (const TBehind behind : {bhLibraryError, bhOtherThrow}) {
    SCOPED_TRACE(behind == bhOtherThrow ? "not a std::exception" : "a std::exception");
    // One probe serves both rounds, so its count runs on through them and starts at zero for the
    // next kind of failure.
    const TProbeStyle failing(behind);
    for (int round = 0; round < 2; ++round) {
      for (const auto [type, element] : {std::pair{QStyle::CT_MenuItem, QStyle::CE_MenuItem},
                                         std::pair{QStyle::CT_MenuBarItem, QStyle::CE_MenuBarItem}}) {
        QSize size;
        EXPECT_NO_THROW(size = failing.sizeFromContents(type, &option, QSize(100, 20), &menu));
        EXPECT_EQ(size, plain.sizeFromContents(type, &option, QSize(100, 20), &menu));
        QImage picture;
        EXPECT_NO_THROW(picture = Painted(failing, element, option, &menu));
        EXPECT_EQ(picture, Painted(plain, element, option, &menu));
      }
    }
    // Two rounds of two item kinds, each measured and painted, make eight calls into the style,
    // yet only one report may come of them.
    EXPECT_EQ(failing.Told(), 1);
  }
}

}  // namespace
