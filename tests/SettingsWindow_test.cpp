// The settings program's window: closing with unsaved changes asks, and a file
// that cannot be read is told, shown as the defaults and left as it was.

#include <QApplication>
#include <QComboBox>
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
#include "settings/SettingsWindow.h"

namespace {

// Runs TSettingsWindow on files in a temporary folder and checks what closing it does and how it
// treats a file it cannot read. A modal message box holds up the code that opened it, so a test
// first queues a reply with Answer and only then does what brings up the box; the queued timer
// runs inside the event loop and clicks the button. The files are read back afterwards to show
// what was saved or left alone.
constexpr int kWaitMilliseconds = 5000;

std::string Contents(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Answers the next message box with Button once it shows; Seen tells whether one did.
void Answer(QMessageBox::StandardButton Button, bool& Seen) {
  // The timer fires once events are processed, which may be before the box is up, hence the wait
  // inside it. If no box comes, the wait runs out and Seen stays false. Seen is held by reference
  // and must outlive the timer.
  QTimer::singleShot(0, [Button, &Seen] {
    QTest::qWaitFor([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
                    kWaitMilliseconds);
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
    // Written anew for each case, so that no case depends on what an earlier one saved.
    std::ofstream(path, std::ios::binary) << kOlive;
    TSettingsWindow window(path);
    window.show();
    // The enum value serves as the index, so the box must list the schemes in the enum's order.
    window.Controls().findChild<QComboBox*>("ColorScheme")->setCurrentIndex(csRed);
    bool asked = false;
    // Has to come before close(), which does not return until the question is answered.
    Answer(c.Answer, asked);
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
  // Changed and then put back: what counts is whether the settings differ from the file, not
  // whether they were touched. No answer is queued, so a question here would leave close()
  // waiting.
  scheme->setCurrentIndex(csRed);
  scheme->setCurrentIndex(csOlive);
  EXPECT_TRUE(window.close());
}

TEST(SettingsWindow, FileThatCannotBeReadIsToldOnceAndLeftAsItWas) {
  QTemporaryDir dir;
  const std::string bad = dir.filePath("settings.txt").toStdString();
  const std::string badText = "object KelvMenu1: TKelvMenu\n  ColorScheme = csNoSuch\nend\n";
  std::ofstream(bad, std::ios::binary) << badText;
  const std::string fifo = dir.filePath("fifo").toStdString();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct TCase {
    std::string Path;
    const char* Told;
  };
  const TCase cases[] = {{bad, "Line 2"}, {fifo, "not a regular file"}, {"/dev/zero", "not a regular file"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Path);
    std::ostringstream told;
    // Only the constructor's output is caught. The old buffer is put back right after it, before
    // told goes out of scope, or std::cerr would be left with a dangling buffer.
    std::streambuf* const errors = std::cerr.rdbuf(told.rdbuf());
    bool shown = false;
    {
      TSettingsWindow window(c.Path);
      std::cerr.rdbuf(errors);
      Answer(QMessageBox::Ok, shown);
      window.show();
      EXPECT_TRUE(QTest::qWaitFor([&] { return shown; }, kWaitMilliseconds));
      EXPECT_EQ(window.Document().Painter().ColorScheme(), csWindows);
      // The defaults on show differ from what the file holds but do not count as an unsaved
      // change.
      EXPECT_TRUE(window.close()) << "nothing to save";
    }
    const std::string line = told.str();
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    EXPECT_NE(line.find(c.Path + ": " + c.Told), std::string::npos) << line;
  }
  EXPECT_EQ(Contents(bad), badText);
}

}  // namespace
