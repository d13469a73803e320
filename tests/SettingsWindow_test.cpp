// The settings program's window: closing with unsaved changes asks, and a file
// that cannot be read is told, shown as the defaults and left as it was.

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QListWidget>
#include <QTabWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "component/KelvMenu3.h"
#include "settings/SettingsControls.h"
#include "settings/SettingsPreview.h"
#include "settings/SettingsWindow.h"
#include "settings/ThemeGallery.h"

namespace {

// Drives a TSettingsWindow on files in temporary directories through its controls, keys, gallery
// and message boxes, and checks the outcome in the document, in the file's text and on cerr. A
// modal box holds up the call that opens it, so whatever answers it is queued on a timer before
// the window is closed or shown. Files are written before the window is constructed, since it
// reads its path then. The constant bounds each wait; a wait ends as soon as its condition holds.
constexpr int kWaitMilliseconds = 5000;

std::string Contents(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Answers the next message box with Button once it shows; Seen tells whether one did.
void Answer(QMessageBox::StandardButton Button, bool& Seen) {
  // The timer fires only once an event loop runs, which may be before the box is up, hence the
  // wait inside. Seen is held by reference and must outlive the timer.
  QTimer::singleShot(0, [Button, &Seen] {
    QTest::qWaitFor([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
                    kWaitMilliseconds);
    // Looked up again because the wait may have run out without a box; Seen then stays false and
    // the caller's check fails.
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      Seen = true;
      box->button(Button)->click();
    }
  });
}

const std::string kOlive = "object KelvMenu1: TKelvMenu\n  ColorScheme = csOlive\nend\n";

TEST(SettingsWindow, ClosingWithUnsavedChangesAsks) {
  struct TCase {
    QMessageBox::StandardButton Answer;
    bool Closes;
    std::string Saved;
  };
  const TCase cases[] = {
      {QMessageBox::Cancel, false, kOlive},
      {QMessageBox::Discard, true, kOlive},
      {QMessageBox::Save, true, "object KelvMenu1: TKelvMenu\n  ColorScheme = csRed\nend\n"},
  };
  QTemporaryDir dir;
  const std::string path = dir.filePath("settings.txt").toStdString();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Answer);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // window reads it.
    std::ofstream(path, std::ios::binary) << kOlive;
    TSettingsWindow window(path);
    window.show();
    window.Controls().findChild<QComboBox*>("ColorScheme")->setCurrentIndex(csRed);
    bool asked = false;
    Answer(c.Answer, asked);
    // The question is asked inside close(), which returns false when the window refuses to close,
    // as after Cancel.
    EXPECT_EQ(window.close(), c.Closes);
    EXPECT_TRUE(asked);
    EXPECT_EQ(Contents(path), c.Saved);
  }
}

TEST(SettingsWindow, UnchangedSettingsCloseWithoutAsking) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("settings.txt").toStdString();
  std::ofstream(path, std::ios::binary) << kOlive;
  TSettingsWindow window(path);
  window.show();
  auto* scheme = window.Controls().findChild<QComboBox*>("ColorScheme");
  // Going to red and back to olive must count as unchanged: what matters is the value, not that an
  // edit took place. No answer is queued, so a box would be left standing.
  scheme->setCurrentIndex(csRed);
  scheme->setCurrentIndex(csOlive);
  EXPECT_TRUE(window.close());
}

TEST(SettingsWindow, FileThatCannotBeReadIsToldOnceAndLeftAsItWas) {
  QTemporaryDir dir;
  const std::string bad = dir.filePath("settings.txt").toStdString();
  const std::string badText = "object KelvMenu1 TKelvMenu\n  ColorScheme = csOlive\nend\n";
  std::ofstream(bad, std::ios::binary) << badText;
  const std::string fifo = dir.filePath("fifo").toStdString();
  // Opening a fifo for reading normally waits for a writer, and /dev/zero has no end, so reading
  // either like a plain file would hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct TCase {
    std::string Path;
    const char* Told;
  };
  const TCase cases[] = {{bad, "Line 1"}, {fifo, "not a regular file"}, {"/dev/zero", "not a regular file"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Path);
    std::ostringstream told;
    std::streambuf* const errors = std::cerr.rdbuf(told.rdbuf());
    bool shown = false;
    {
      TSettingsWindow window(c.Path);
      // Put back straight after construction, so only what the constructor writes is caught, and
      // cerr never keeps a pointer to a destroyed buffer.
      std::cerr.rdbuf(errors);
      Answer(QMessageBox::Ok, shown);
      window.show();
      EXPECT_TRUE(QTest::qWaitFor([&] { return shown; }, kWaitMilliseconds));
      EXPECT_EQ(window.Document().Painter().ColorScheme(), csWindows);
      EXPECT_TRUE(window.close()) << "nothing to save";
    }
    const std::string line = told.str();
    // One newline means one line, so the problem was told once.
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    EXPECT_NE(line.find(c.Path + ": " + c.Told), std::string::npos) << line;
  }
  // Only the regular file is read back; Contents would not return on the other two.
  EXPECT_EQ(Contents(bad), badText);
}

TEST(SettingsWindow, FileWithABrokenLineIsShownWithTheRestAndSavedRepaired) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("settings.txt").toStdString();
  std::ofstream(path, std::ios::binary) << "object KelvMenu1: TKelvMenu\n  ColorScheme = csNoSuch\n"
                                           "  SelectionShape = ssRect\nend\n";
  std::ostringstream told;
  std::streambuf* const errors = std::cerr.rdbuf(told.rdbuf());
  TSettingsWindow window(path);
  std::cerr.rdbuf(errors);
  bool shown = false;
  Answer(QMessageBox::Ok, shown);
  window.show();
  EXPECT_TRUE(QTest::qWaitFor([&] { return shown; }, kWaitMilliseconds));
  // The box took the focus, and shortcuts need their window active before Ctrl+S can reach it.
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  EXPECT_NE(told.str().find("Line 2: unknown value 'csNoSuch'"), std::string::npos) << told.str();
  EXPECT_EQ(window.Document().Painter().SelectionShape(), ssRect);
  auto* save = window.findChild<QPushButton*>("Save");
  EXPECT_TRUE(save->isEnabled()) << "the repaired file can be saved at once";
  QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
  // The broken line is dropped, not replaced by a default written out.
  EXPECT_EQ(Contents(path), "object KelvMenu1: TKelvMenu\n  SelectionShape = ssRect\nend\n");
  EXPECT_FALSE(save->isEnabled());
}

// The keys of the window's commands: Ctrl+S saves, Ctrl+Q and Ctrl+W close and
// ask first when something is unsaved, the question answered by its access keys.
TEST(SettingsWindow, KeysSaveAndClose) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("settings.txt").toStdString();
  for (const QKeySequence& close : {QKeySequence(Qt::CTRL | Qt::Key_Q), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
    SCOPED_TRACE(close.toString().toStdString());
    std::ofstream(path, std::ios::binary) << kOlive;
    TSettingsWindow window(path);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    window.Controls().findChild<QComboBox*>("ColorScheme")->setCurrentIndex(csRed);
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_NE(Contents(path).find("csRed"), std::string::npos);
    // Red is saved and green is not, so finding csRed in the file afterwards proves that green was
    // discarded.
    window.Controls().findChild<QComboBox*>("ColorScheme")->setCurrentIndex(csGreen);
    bool asked = false;
    // Answer would click the button directly; here the access key has to do it, so the box gets
    // its own handler.
    QTimer::singleShot(0, [&asked] {
      QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, kWaitMilliseconds);
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        QApplication::setActiveWindow(box);  // a headless platform leaves that to the program
        QTest::keyClick(box, Qt::Key_D, Qt::AltModifier);  // Discard
        asked = QTest::qWaitFor([box] { return !box->isVisible(); }, kWaitMilliseconds);  // a key clicks with a delay
        if (box->isVisible()) box->button(QMessageBox::Discard)->click();  // so that the test goes on
      }
    });
    QTest::keySequence(&window, close);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.isVisible(); }, kWaitMilliseconds));
    EXPECT_TRUE(asked);
    EXPECT_NE(Contents(path).find("csRed"), std::string::npos) << "discarded";
  }
}

// A theme is picked with one click in the gallery, and the current settings saved as one's own.
TEST(SettingsWindow, GalleryPicksAThemeWithOneClick) {
  QTemporaryDir dir;
  // Set before the window exists, so that the gallery keeps its themes under the temporary
  // directory and not in the user's own data folder.
  qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
  const std::string path = dir.filePath("settings.txt").toStdString();
  std::ofstream(path, std::ios::binary) << kOlive;
  TSettingsWindow window(path);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QListWidget& list = *window.Gallery().List();
  // The gallery's tab must be in front, or the list is hidden and cannot be clicked.
  list.window()->findChild<QTabWidget*>()->setCurrentWidget(&window.Gallery());
  const auto red = list.findItems(QStringLiteral("Red"), Qt::MatchExactly);
  ASSERT_EQ(red.size(), 1);
  // visualItemRect is in viewport coordinates, and an item view takes its mouse events there, so
  // the click goes to the viewport.
  QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, list.visualItemRect(red[0]).center());
  EXPECT_EQ(window.Document().Painter().ColorScheme(), csRed);
  EXPECT_TRUE(window.Document().Modified());
  EXPECT_EQ(window.Controls().findChild<QComboBox*>("ColorScheme")->currentIndex(), csRed);
  std::string error;
  ASSERT_TRUE(window.Gallery().SaveCurrent("Mine", error)) << error;
  EXPECT_EQ(list.findItems(QStringLiteral("Mine"), Qt::MatchExactly).size(), 1);
  EXPECT_EQ(Contents(dir.filePath("data/kelvmenu/themes/Mine.txt").toStdString()),
            "object KelvMenu1: TKelvMenu\n  ColorScheme = csRed\nend\n");
  // Drops the picked red so that close() has nothing to ask about, as no answer is queued.
  window.Document().Revert(error);
  EXPECT_TRUE(window.close());
  qunsetenv("XDG_DATA_HOME");
}

// The colour dialog leaves the preview in sight, which shows the colour while it is picked.
TEST(SettingsWindow, ColourDialogIsPlacedBesideThePreview) {
  QTemporaryDir dir;
  TSettingsWindow window(dir.filePath("settings.txt").toStdString());
  window.resize(window.sizeHint());
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // click() has to return with the dialog still open; a dialog run in its own loop would block
  // here.
  window.Controls().findChild<QPushButton*>("SelectedBackColor")->click();
  auto* dialog = window.Controls().findChild<QColorDialog*>("ColorDialog");
  ASSERT_TRUE(dialog && dialog->isVisible());
  // The preview is a child widget, so its corner is mapped to screen coordinates, the ones
  // frameGeometry uses for the dialog.
  const QRect preview(window.Preview().mapToGlobal(QPoint(0, 0)), window.Preview().size());
  EXPECT_FALSE(dialog->frameGeometry().intersects(preview));
  dialog->reject();
}

}  // namespace
