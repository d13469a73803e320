#pragma once
// Menus and menu bars built from bytes, measured and painted under the
// kelvmenu style offscreen, changed, and measured and painted again: for the
// fuzz target and for the tests that replay its inputs. The bytes choose the
// style's settings (through a settings file, as a user writes one), the
// actions (any text, icons of any size and mode, shortcuts of one to four keys
// with any modifiers, checkable, exclusive, disabled, default and hidden
// actions, separators, sections, widget actions), submenus nested deep, tear-off
// menus, fonts from 1 pixel to 120, both layouts, and the device pixel
// ratio of the picture painted. Crashes, undefined behaviour and leaks are the
// sanitizers' to find; the check asks that a menu's size stays one Qt can
// lay out.

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryFile>
#include <QWidgetAction>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "component/KelvMenu3.h"
#include "fuzz/PaintCheck.h"
#include "qtstyle/KelvMenuStyle.h"
#include "vcl/FormText.h"
#include "vcl/qtcompat/KeyCombination.h"

namespace fuzzcheck {

// Pieces that captions are made of: access keys, tabs, line breaks,
// right-to-left and combining text, and now and then a very long run.
inline QString MenuText(TByteReader& In) {
  static constexpr std::array<const char*, 12> kPieces{
      "&File", "&&", "&", "\t", "Ctrl+\tX", "\n", "\r\n", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
      "e\xCC\x81\xCC\xB8", "\xF0\x9F\x98\x80", "", "\xE2\x80\xAE" "abc"};
  QString text;
  for (int pieces = In.Byte() % 5; pieces > 0; --pieces) {
    switch (In.Byte() % 8) {
      case 0: text += QString::fromStdString(In.Text(12)); break;
      case 1: text += QString(In.Range(0, 40000), QChar(u'W')); break;
      default: text += QString::fromUtf8(kPieces[In.Byte() % kPieces.size()]); break;
    }
  }
  return text;
}

// An icon with pictures for some of its modes and states, of any size up to a large one.
inline QIcon MenuIcon(TByteReader& In) {
  QIcon icon;
  for (int pictures = In.Byte() % 4; pictures > 0; --pictures) {
    const int side = In.Bool() && In.Bool() ? In.Range(0, 600) : In.Range(0, 48);
    QPixmap picture(side, In.Bool() ? side : In.Range(0, 48));
    picture.fill(QColor::fromRgba(static_cast<QRgb>(In.Int32())));
    icon.addPixmap(picture, static_cast<QIcon::Mode>(In.Byte() % 4), static_cast<QIcon::State>(In.Byte() % 2));
  }
  return icon;
}

// One to four keys, each with any modifiers.
inline QKeySequence MenuShortCut(TByteReader& In) {
  static constexpr std::array<int, 8> kKeys{Qt::Key_A, Qt::Key_F1, Qt::Key_Delete, Qt::Key_Return,
                                            Qt::Key_Plus, Qt::Key_Space, Qt::Key_Meta, Qt::Key_unknown};
  std::array<qtcompat::TKeyCode, 4> keys{};
  const int count = 1 + In.Byte() % 4;
  for (int i = 0; i < count; ++i) {
    const int key = In.Bool() ? kKeys[In.Byte() % kKeys.size()] : Qt::Key_A + In.Byte() % 26;
    // Shift, Control, Alt, Meta, keypad and group switch, in any mix.
    const Qt::KeyboardModifiers modifiers((In.Byte() & 0x3F) << 25);
    keys[static_cast<size_t>(i)] = qtcompat::KeyCodeOf(modifiers, Qt::Key(key));
  }
  return QKeySequence(keys[0], keys[1], keys[2], keys[3]);
}

// From 1 pixel to ten times a menu's usual size; larger ones cost the fuzzer
// seconds an input in painting screen-sized items and find nothing more.
inline QFont MenuFont(TByteReader& In) {
  QFont font(In.Bool() ? "Tahoma" : "DejaVu Sans");
  font.setPixelSize(In.Bool() && In.Bool() ? In.Range(1, 120) : In.Range(1, 40));
  font.setBold(In.Bool());
  font.setItalic(In.Bool());
  return font;
}

// Builds one menu's actions; Depth counts the submenus above it.
class TStyledMenuBuilder {
 public:
  explicit TStyledMenuBuilder(TByteReader& In) : in_(In) {}

  void Fill(QWidget& Menu, int Depth) {
    QActionGroup* group = nullptr;
    for (int count = in_.Byte() % 8; count > 0; --count) {
      switch (in_.Byte() % 8) {
        case 0: Menu.addAction(NewSeparator(Menu)); break;
        case 1:
          if (auto* menu = qobject_cast<QMenu*>(&Menu)) menu->addSection(MenuIcon(in_), MenuText(in_));
          break;
        case 2: Menu.addAction(NewWidgetAction(Menu)); break;
        case 3:
          if (Depth < kMaxDepth) Menu.addAction(NewSubMenu(Menu, Depth)->menuAction());
          break;
        default: {
          QAction* action = NewAction(Menu);
          if (action->isCheckable() && in_.Bool()) {
            if (!group) group = new QActionGroup(&Menu);
            group->addAction(action);
          }
          Menu.addAction(action);
          if (auto* menu = qobject_cast<QMenu*>(&Menu); menu && in_.Bool()) menu->setDefaultAction(action);
        }
      }
    }
  }

  QAction* NewAction(QWidget& Menu) {
    auto* action = new QAction(MenuText(in_), &Menu);
    if (in_.Bool()) action->setIcon(MenuIcon(in_));
    if (in_.Bool()) action->setShortcut(MenuShortCut(in_));
    action->setCheckable(in_.Bool());
    action->setChecked(in_.Bool());
    action->setEnabled(in_.Byte() % 4 != 0);
    action->setVisible(in_.Byte() % 8 != 0);
    action->setIconVisibleInMenu(in_.Byte() % 4 != 0);
    action->setShortcutVisibleInContextMenu(in_.Bool());
    if (in_.Bool()) action->setFont(MenuFont(in_));
    return action;
  }

  QMenu* NewSubMenu(QWidget& Parent, int Depth) {
    auto* menu = new QMenu(MenuText(in_), &Parent);
    if (in_.Bool()) menu->setIcon(MenuIcon(in_));
    menu->setTearOffEnabled(in_.Bool());
    menu->setSeparatorsCollapsible(in_.Bool());
    menu->setToolTipsVisible(in_.Bool());
    Fill(*menu, Depth + 1);
    return menu;
  }

 private:
  static constexpr int kMaxDepth = 5;
  static constexpr int kMaxWidgetWidth = 8192;

  QAction* NewSeparator(QWidget& Menu) {
    auto* action = new QAction(&Menu);
    action->setSeparator(true);
    return action;
  }

  // A program's own widget is as wide as the program lets it be, whatever the
  // style: kept within a wide screen's width here, so that a menu Qt lays out in
  // several columns of it measures what the style gives its items, not the
  // label's millions of pixels once per column.
  QAction* NewWidgetAction(QWidget& Menu) {
    auto* action = new QWidgetAction(&Menu);
    auto* label = new QLabel(MenuText(in_));
    label->setMaximumWidth(kMaxWidgetWidth);
    action->setDefaultWidget(label);
    return action;
  }

  TByteReader& in_;
};

// The style over its settings. Most inputs share one with the defaults; the
// others write settings of their own to a file and read it as a program would.
class TFuzzedStyle {
 public:
  explicit TFuzzedStyle(TByteReader& In) {
    if (In.Byte() % 4 != 0) return;
    TOwned<TDataModule> owner(new TDataModule(nullptr));
    auto* painter = new TKelvMenu(owner.get());
    painter->SetName("KelvMenu1");
    ApplySettings(*painter, In);
    file_.open();
    file_.write(QByteArray::fromStdString(WriteComponentText(painter)));
    file_.flush();
    setenv("KELVMENU_SETTINGS", file_.fileName().toLocal8Bit().constData(), 1);
    own_ = std::make_unique<KelvMenuStyle>(QString("Fusion"));
  }
  QStyle* Style() const { return own_ ? own_.get() : Shared(); }

 private:
  static QStyle* Shared() {
    static QStyle* style = [] {
      setenv("KELVMENU_SETTINGS", "/nonexistent/kelvmenu-settings.txt", 1);
      return new KelvMenuStyle(QString("Fusion"));
    }();
    return style;
  }

  QTemporaryFile file_;
  std::unique_ptr<KelvMenuStyle> own_;
};

// Sizes beyond this mean a layout went wrong (Qt's own widget limit).
inline constexpr int kMaxWidgetSize = QWIDGETSIZE_MAX;

// Measures a menu and paints it into a picture of a device pixel ratio from 1 to 3.
inline std::string MeasureAndPaint(QWidget& Menu, TByteReader& In) {
  static constexpr std::array<qreal, 5> kRatios{1, 1.25, 1.5, 2, 3};
  Menu.adjustSize();
  const QSize size = Menu.sizeHint();
  if (size.width() < 0 || size.height() < 0 || size.width() > kMaxWidgetSize || size.height() > kMaxWidgetSize)
    return "a menu measured " + std::to_string(size.width()) + " x " + std::to_string(size.height());
  for (QAction* action : Menu.actions()) {
    if (auto* menu = qobject_cast<QMenu*>(&Menu)) (void)menu->actionGeometry(action);
    if (auto* bar = qobject_cast<QMenuBar*>(&Menu)) (void)bar->actionGeometry(action);
  }
  constexpr int kMaxSide = 512;  // what is painted beyond is clipped anyway
  const qreal ratio = kRatios[In.Byte() % kRatios.size()];
  QImage picture(QSize(std::min(size.width(), kMaxSide), std::min(size.height(), kMaxSide)) * ratio,
                 QImage::Format_ARGB32_Premultiplied);
  if (picture.isNull()) return {};
  picture.setDevicePixelRatio(ratio);
  picture.fill(Qt::transparent);
  Menu.render(&picture);
  return {};
}

// A change between two paints: captions, states, fonts, direction, actions taken out or added.
inline void ChangeMenu(QWidget& Menu, TStyledMenuBuilder& Builder, TByteReader& In) {
  const QList<QAction*> actions = Menu.actions();
  QAction* action = actions.isEmpty() ? nullptr : actions[In.Byte() % actions.size()];
  switch (In.Byte() % 8) {
    case 0: if (action) action->setText(MenuText(In)); break;
    case 1: if (action) action->setEnabled(!action->isEnabled()); break;
    case 2: if (action) action->setVisible(!action->isVisible()); break;
    case 3: if (action) Menu.removeAction(action); break;
    case 4: Menu.addAction(Builder.NewAction(Menu)); break;
    case 5: Menu.setFont(MenuFont(In)); break;
    case 6: Menu.setLayoutDirection(In.Bool() ? Qt::RightToLeft : Qt::LeftToRight); break;
    default: if (action) action->setIcon(MenuIcon(In)); break;
  }
}

// Returns the fault found, or empty.
inline std::string CheckStyledMenus(std::string_view Bytes) {
  TByteReader in(Bytes);
  TFuzzedStyle style(in);
  QWidget window;
  window.setStyle(style.Style());
  auto* bar = new QMenuBar(&window);
  bar->setNativeMenuBar(false);
  QMenu* menu = nullptr;
  TStyledMenuBuilder builder(in);
  builder.Fill(*bar, 0);
  menu = builder.NewSubMenu(window, 0);
  std::vector<QWidget*> widgets{bar, menu};
  for (QMenu* sub : menu->findChildren<QMenu*>()) widgets.push_back(sub);
  for (QMenu* sub : bar->findChildren<QMenu*>()) widgets.push_back(sub);
  for (QWidget* widget : widgets) {
    widget->setStyle(style.Style());
    widget->setFont(MenuFont(in));
    widget->setLayoutDirection(in.Bool() ? Qt::RightToLeft : Qt::LeftToRight);
  }
  for (int round = 0; round < 2; ++round) {
    for (QWidget* widget : widgets)
      if (std::string fault = MeasureAndPaint(*widget, in); !fault.empty()) return fault;
    if (in.Bool()) {
      // Opened as a context menu, Qt decides anew whether shortcuts show.
      menu->popup(QPoint(in.Range(-100, 2000), in.Range(-100, 2000)));
      menu->hide();
    }
    for (QWidget* widget : widgets) ChangeMenu(*widget, builder, in);
  }
  return {};
}

}  // namespace fuzzcheck
