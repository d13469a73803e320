// The settings program's controls: each sets its property in the painter, the
// ones a setting makes meaningless are disabled, and the preview shows the
// painter at once.

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QSpinBox>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "component/KelvMenu3.h"
#include "qtstyle/StyleSettings.h"
#include "settings/SettingsControls.h"
#include "settings/SettingsPreview.h"
#include "vcl/QtBridge.h"

namespace {

// Drives the settings controls as a person would and reads the result back from the painter they
// edit. Each control's object name is the name of the property it sets, so Choose finds the widget
// and Ordinal finds the property by plain strings. A change runs from the widget to the painter
// and then to the callback given to TSettingsControls, which the tests use to count changes or to
// refresh a TSettingsPreview. The painter and whatever the callback captures are therefore
// declared before the controls, so that they outlive them. Ordinal uses the found property
// unchecked, so the name must exist in the class.
int64_t Ordinal(const TKelvMenu& Painter, const char* Property) {
  return TKelvMenu::StaticClass().FindProp(Property)->GetOrd(Painter);
}

// Sets Control to Value as a person would: the item, number, tick or dialog's answer.
void Choose(TSettingsControls& Controls, const char* Control, int Value) {
  QWidget* widget = Controls.findChild<QWidget*>(Control);
  ASSERT_TRUE(widget) << Control;
  // Value is read according to the widget's type: an index, a number or a tick. A widget of no
  // such type is taken for a colour button, and Value is then 0xRRGGBB, handed to PickColor
  // without opening the dialog.
  if (auto* box = qobject_cast<QComboBox*>(widget)) box->setCurrentIndex(Value);
  else if (auto* spin = qobject_cast<QSpinBox*>(widget)) spin->setValue(Value);
  else if (auto* check = qobject_cast<QCheckBox*>(widget)) check->setChecked(Value != 0);
  else Controls.PickColor(Control, QColor::fromRgb(static_cast<QRgb>(Value)));
}

TEST(SettingsControls, EachControlSetsItsProperty) {
  struct TCase {
    const char* Control;
    int Value;
    const char* Property;
    int64_t Expected;
  };
  // Colours go in as 0xRRGGBB and come out as a TColor with red in the lowest byte, so 0x102030 is
  // expected as 0x302010. Picking a colour also moves the scheme to csCustom, which the second
  // BackColor row checks. ShadowAlpha 300 ends at the upper limit, 255.
  const TCase cases[] = {
      {"ColorScheme", 6, "ColorScheme", csOrange},
      {"ColorScheme", 9, "ColorScheme", csRed},
      {"ColorScheme", 10, "ColorScheme", csCustom},
      {"BackColor", 0x102030, "BackColor", 0x302010},
      {"BackColor", 0x102030, "ColorScheme", csCustom},
      {"ImageBackColor", 0xF2A400, "ImageBackColor", 0x00A4F2},
      {"MenuBarColor", 0x000000, "MenuBarColor", 0},
      {"SelectedBorderColor", 0xFFFFFF, "SelectedBorderColor", 0xFFFFFF},
      {"ShadowColor", 0x0000FF, "ShadowColor", 0xFF0000},
      {"SelectionShape", 0, "SelectionShape", ssRect},
      {"CurvatureX", 12, "CurvatureX", 12},
      {"CurvatureY", -3, "CurvatureY", -3},
      {"SelectedDrawingStyle", 3, "SelectedDrawingStyle", dsTransparent},
      {"CenterImageX", 0, "CenterImageX", 0},
      {"ImagePosX", 5, "ImagePosX", 5},
      {"CenterImageY", 0, "CenterImageY", 0},
      {"ImagePosY", -2, "ImagePosY", -2},
      {"ShowImageShadow", 0, "ShowImageShadow", 0},
      {"ShadowPosX", 7, "ShadowPosX", 7},
      {"ShadowPosY", -1, "ShadowPosY", -1},
      {"ShadowAlpha", 255, "ShadowAlpha", 255},
      {"ShadowAlpha", 300, "ShadowAlpha", 255},
      {"RTLReading", 1, "RTLReading", 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Control) + " " + std::to_string(c.Value));
    // A fresh painter for each row keeps the rows independent. Qt's boxes signal only a real
    // change, so a row for one of them needs a value other than the one first shown, or the count
    // below would stay 0.
    TKelvMenu painter(nullptr);
    int changes = 0;
    TSettingsControls controls(painter, [&] { ++changes; });
    Choose(controls, c.Control, c.Value);
    EXPECT_EQ(Ordinal(painter, c.Property), c.Expected);
    EXPECT_EQ(changes, 1);
  }
}

TEST(SettingsControls, FontIsTheChosenOneUntilTheMenusOwnIsChosen) {
  TKelvMenu painter(nullptr);
  // Never changed, so it holds the font that ticking the box again must bring back.
  const TKelvMenu defaults(nullptr);
  TSettingsControls controls(painter, [] {});
  auto* ownFont = controls.findChild<QCheckBox*>("MenuFont");
  auto* choose = controls.findChild<QPushButton*>("Font");
  ASSERT_TRUE(ownFont && choose);
  EXPECT_TRUE(ownFont->isChecked());
  EXPECT_FALSE(choose->isEnabled()) << "nothing to choose while each menu keeps its own";
  QFont chosen(QStringLiteral("DejaVu Sans"));
  chosen.setPixelSize(17);
  chosen.setBold(true);
  controls.PickFont(chosen);
  EXPECT_EQ(painter.Font()->Name(), "DejaVu Sans");
  // A negative height is the size in pixels, so 17 pixels become -17.
  EXPECT_EQ(painter.Font()->Height(), -17);
  EXPECT_TRUE(painter.Font()->Style().Contains(fsBold));
  EXPECT_FALSE(ownFont->isChecked());
  EXPECT_TRUE(choose->isEnabled());
  // The numbers follow from 96 dots per inch: 17 px * 72 / 96 = 12.75, shown as 13 pt. In the
  // other direction below, 14 pt * 96 / 72 = 18.67, shown as 19 px.
  EXPECT_EQ(choose->text().toStdString(), "DejaVu Sans, 13 pt (17 px)") << "in points, as the dialog shows it";
  QFont inPoints(QStringLiteral("DejaVu Serif"));
  inPoints.setPointSize(14);
  controls.PickFont(inPoints);
  EXPECT_EQ(choose->text().toStdString(), "DejaVu Serif, 14 pt (19 px)") << "the points the dialog was given";
  // PickFont has cleared the tick, so this click sets it and drops the chosen font; the second
  // click clears it again without any font being picked.
  ownFont->click();
  EXPECT_EQ(painter.Font()->Name(), defaults.Font()->Name());
  EXPECT_EQ(painter.Font()->Height(), defaults.Font()->Height());
  ownFont->click();
  EXPECT_TRUE(HasOwnFont(painter)) << "unticked, the menus take a font of their own";
  EXPECT_TRUE(choose->isEnabled());
}

TEST(SettingsControls, ControlsASettingMakesMeaninglessAreDisabled) {
  struct TCase {
    const char* Setting;
    int Value;
    const char* Control;
    bool Enabled;
  };
  const TCase cases[] = {
      {"SelectionShape", 0, "CurvatureX", false},     {"SelectionShape", 0, "CurvatureY", false},
      {"SelectionShape", 1, "CurvatureX", true},      {"CenterImageX", 1, "ImagePosX", false},
      {"CenterImageX", 0, "ImagePosX", true},         {"CenterImageY", 1, "ImagePosY", false},
      {"CenterImageY", 0, "ImagePosY", true},         {"ShowImageShadow", 0, "ShadowPosX", false},
      {"ShowImageShadow", 0, "ShadowAlpha", false},   {"ShowImageShadow", 0, "ShadowColor", false},
      {"ShowImageShadow", 1, "ShadowPosY", true},     {"ShowImageShadow", 0, "BackColor", true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Setting) + " " + std::to_string(c.Value) + ": " + c.Control);
    TKelvMenu painter(nullptr);
    TSettingsControls controls(painter, [] {});
    // Where the value is already the one shown, no signal is sent and the row checks the state
    // that the constructor set up. The BackColor row is the counter-check: turning the shadow off
    // must not disable a control that has nothing to do with it.
    Choose(controls, c.Setting, c.Value);
    QWidget* control = controls.findChild<QWidget*>(c.Control);
    ASSERT_TRUE(control);
    EXPECT_EQ(control->isEnabled(), c.Enabled);
    // The controls are never shown here, so isVisible would be false for all of them; isVisibleTo
    // tells whether a control would appear once its parent does.
    EXPECT_TRUE(control->isVisibleTo(&controls)) << "disabled, never hidden";
  }
}

TEST(SettingsControls, ShowingAnotherPainterReportsNoChange) {
  TKelvMenu painter(nullptr);
  int changes = 0;
  TSettingsControls controls(painter, [&] { ++changes; });
  TKelvMenu other(nullptr);
  other.SetColorScheme(csGreen);
  other.SetCurvatureX(40);
  controls.Show(other);
  // Filling the widgets from another painter must not count as a person's choice. If their signals
  // got through, the callback would run and csGreen would end up in the edited painter, which the
  // last check rules out.
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(controls.findChild<QComboBox*>("ColorScheme")->currentIndex(), csGreen);
  EXPECT_EQ(controls.findChild<QSpinBox*>("CurvatureX")->value(), 40);
  EXPECT_EQ(painter.ColorScheme(), csWindows);
}

TEST(SettingsControls, TextColoursHardToReadAreWarnedOfWithTheirRatio) {
  struct TCase {
    TKelvMenuColorScheme Scheme;
    const char* Warning;  // empty: none
  };
  const TCase cases[] = {
      {csWindows, ""},
      {csBlack, "Selected text on the selection: contrast 1.76:1"},
      {csRed, "Text on the menu bar: contrast 2.29:1"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Scheme);
    TKelvMenu painter(nullptr);
    TSettingsControls controls(painter, [] {});
    Choose(controls, "ColorScheme", c.Scheme);
    const auto* warnings = controls.findChild<QLabel*>("ContrastWarnings");
    ASSERT_TRUE(warnings);
    // Every text contains the empty string, so for csWindows this line proves nothing and the
    // visibility check below does the work.
    EXPECT_EQ(warnings->text().contains(QString::fromUtf8(c.Warning)), true) << warnings->text().toStdString();
    EXPECT_EQ(warnings->isVisibleTo(&controls), *c.Warning != 0);
    EXPECT_EQ(painter.ColorScheme(), c.Scheme) << "the colours stay as chosen";
  }
}

// The colour dialog names its colour, the painter shows each colour while it
// is picked, OK keeps the last and Cancel puts back the colour and its scheme.
TEST(SettingsControls, ColourShowsWhilePickedAndCancelPutsItBack) {
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "OK" : "Cancel");
    TKelvMenu painter(nullptr);
    // Set before the controls are built, so that Cancel has a scheme other than csCustom to return
    // to.
    painter.SetColorScheme(csOrange);
    const TColor before = painter.SelectedCheckColor();
    int changes = 0;
    TSettingsControls controls(painter, [&] { ++changes; });
    controls.show();
    // The click must return while the dialog is still open, since the test goes on to pick colours
    // in it and close it itself. The controls are shown first because a child dialog is looked up
    // and checked for visibility.
    controls.findChild<QPushButton*>("SelectedCheckColor")->click();
    auto* dialog = controls.findChild<QColorDialog*>("ColorDialog");
    ASSERT_TRUE(dialog && dialog->isVisible());
    EXPECT_TRUE(dialog->windowTitle().contains(QStringLiteral("selected check mark")))
        << dialog->windowTitle().toStdString();
    for (const QColor& picked : {QColor(0x10, 0x20, 0x30), QColor(0xFF, 0x00, 0x7F)}) {
      dialog->setCurrentColor(picked);
      EXPECT_EQ(ToQColor(painter.SelectedCheckColor()), picked) << "shown while picked";
    }
    // One report for each of the two picked colours is the least that is expected; further reports
    // are allowed.
    EXPECT_GE(changes, 2);
    if (keep) dialog->accept();
    else dialog->reject();
    // The last picked colour, red FF, green 00, blue 7F, reads 0x7F00FF as a TColor. Picking has
    // already changed the painter and its scheme, so Cancel has to undo both.
    EXPECT_EQ(painter.SelectedCheckColor(), keep ? 0x7F00FF : before);
    EXPECT_EQ(painter.ColorScheme(), keep ? csCustom : csOrange);
    EXPECT_EQ(controls.findChild<QComboBox*>("ColorScheme")->currentIndex(), painter.ColorScheme());
  }
}

// The preview's drop-down: the colour of its image column beside its first item.
QColor PreviewImageColumn(TSettingsPreview& Preview) {
  QMenu& menu = *Preview.DropDown();
  const QRect place = menu.actionGeometry(menu.actions().first());
  // One pixel in from the item's left edge, at half its height, lies in the image column.
  return menu.grab().toImage().pixelColor(place.left() + 1, place.center().y());
}

TEST(SettingsControls, PreviewShowsEachChangeAtOnce) {
  TKelvMenu painter(nullptr);
  TSettingsPreview preview;
  TSettingsControls controls(painter, [&] { preview.Show(painter); });
  preview.resize(700, 500);
  preview.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
  struct TCase {
    const char* Control;
    int Value;
    QColor Column;
  };
  // The rows share one painter and run in order: the last changes only the column colour, on top
  // of csBlue. For ColorScheme the enum value serves as the list index.
  const TCase cases[] = {
      {"ColorScheme", csOrange, QColor(0xF2, 0xA4, 0x00)},
      {"ColorScheme", csBlue, QColor(0x8A, 0xAF, 0xE5)},
      {"ImageBackColor", 0x00FF00, QColor(0x00, 0xFF, 0x00)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Control);
    Choose(controls, c.Control, c.Value);
    // The callback has refreshed the preview before Choose returns, so the picture is taken
    // without waiting.
    EXPECT_EQ(PreviewImageColumn(preview), c.Column) << PreviewImageColumn(preview).name().toStdString();
  }
}

// The sample sheet is only drawn: no key of the window opens, walks or moves it.
TEST(SettingsControls, PreviewSheetStaysAsShownWhateverKeysArePressed) {
  TSettingsPreview preview;
  preview.resize(700, 500);
  preview.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&preview));
  const QRect place = preview.SheetPlace();
  const QImage before = preview.grab(place).toImage();
  // Alt with a letter, Alt alone and the arrow are the usual ways to open or walk a menu bar. The
  // last arrow goes straight to the drop-down, in case the window would not pass it on.
  QTest::keyClick(&preview, Qt::Key_F, Qt::AltModifier);
  QTest::keyClick(&preview, Qt::Key_Alt);
  QTest::keyClick(&preview, Qt::Key_Down);
  QTest::keyClick(preview.DropDown(), Qt::Key_Down);
  while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  QTest::qWait(50);
  // A menu that had been popped up would be a window of its own; the sample has to remain a child
  // inside the preview.
  EXPECT_FALSE(preview.DropDown()->isWindow());
  EXPECT_EQ(preview.SheetPlace(), place);
  EXPECT_EQ(preview.grab(place).toImage(), before) << "the selection stays where it is shown";
}

// Turns the wheel a step over the middle of Control, as a mouse does: Steps > 0 away from the person.
void WheelOver(QWidget& Control, int Steps) {
  const QPoint middle = Control.rect().center();
  QWheelEvent wheel(QPointF(middle), QPointF(Control.mapToGlobal(middle)), QPoint(), QPoint(0, Steps * QWheelEvent::DefaultDeltasPerStep),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  // As from the mouse, passed on to the parent when ignored (sendEvent would take it for the program's own).
  QSpontaneKeyEvent::setSpontaneous(&wheel);
  // A negative step turns the wheel towards the person, which scrolls a panel down.
  qApp->notify(&Control, &wheel);
}

// A panel taller than its window is scrolled with the wheel: passing over a
// control changes nothing; the wheel changes a control only once it has the focus.
TEST(SettingsControls, WheelChangesOnlyTheControlWithTheFocus) {
  for (const char* name : {"ColorScheme", "SelectionShape", "SelectedDrawingStyle", "CurvatureX", "ShadowPosY",
                           "ShadowAlpha"}) {
    SCOPED_TRACE(name);
    TKelvMenu painter(nullptr);
    QScrollArea panel;
    // The scroll area takes ownership in setWidget and deletes the controls, so they must not be
    // deleted here.
    auto* controls = new TSettingsControls(painter, [] {});
    panel.setWidget(controls);
    panel.setWidgetResizable(true);
    // The extra 40 pixels of width leave room for the vertical scroll bar, and the small height
    // forces the panel to scroll.
    panel.resize(controls->sizeHint().width() + 40, 200);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    auto* control = controls->findChild<QWidget*>(name);
    ASSERT_TRUE(control && control->isEnabled());
    control->clearFocus();  // the window gave the first control the focus
    panel.ensureWidgetVisible(control);
    QScrollBar& bar = *panel.verticalScrollBar();
    const int scrolled = bar.value();
    const int64_t before = Ordinal(painter, name);
    WheelOver(*control, -1);
    EXPECT_EQ(Ordinal(painter, name), before) << "unchanged without the focus";
    // A panel already at its lower end cannot move further, so that case passes too.
    EXPECT_TRUE(bar.value() > scrolled || scrolled == bar.maximum()) << "the panel scrolled instead";
    // The other direction is tried as well, because a control at the end of its range would show
    // no change from the first step even if it had taken the wheel.
    WheelOver(*control, 1);
    EXPECT_EQ(Ordinal(painter, name), before) << "unchanged without the focus";
    control->setFocus();
    // The steps above may have scrolled the control out of view.
    panel.ensureWidgetVisible(control);
    WheelOver(*control, -1);
    if (Ordinal(painter, name) == before) WheelOver(*control, 1);  // it was at the end the first step goes to
    EXPECT_NE(Ordinal(painter, name), before) << "with the focus the wheel changes it";
  }
}

}  // namespace
