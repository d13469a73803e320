// A long session under the kelvmenu style: a window's menu with icons and a
// submenu with icons is opened and closed by the keyboard again and again,
// measured and painted each time. After a warm-up, resident memory grows by
// less than 2 MB over the openings, and the time of an opening is reported
// for the first and the last block of openings (a busy machine makes a ratio
// of times too noisy to assert).
//
// CI runs 1,000 openings; the full soak of 10,000 is
//   KELVMENU_SOAK_OPENINGS=10000 xvfb-run -a build/tests/KelvMenuStyleSoak_test
// It runs on the X server it is given (the platform Qt chooses unless
// QT_QPA_PLATFORM says otherwise), for the reason DemoMemory_test gives: the
// headless platform keeps a record of every native window it ever showed.

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "qtstyle/KelvMenuStyle.h"
#include "tests/ResidentMemory.h"

namespace {

constexpr int kDefaultOpenings = 1000;
constexpr int kWarmUpOpenings = 50;
constexpr int kTimedBlock = 100;  // openings in the first and the last block timed
constexpr int64_t kAllowedGrowth = 2 << 20;

int Openings() {
  const char* named = std::getenv("KELVMENU_SOAK_OPENINGS");
  const int count = named ? std::atoi(named) : 0;
  return count > 0 ? count : kDefaultOpenings;
}

QIcon ColourIcon(Qt::GlobalColor Color) {
  QPixmap picture(16, 16);
  picture.fill(Color);
  return QIcon(picture);
}

class KelvMenuStyleSoakTest : public testing::Test {
 protected:
  void SetUp() override {
    // The defaults, whatever the user running the test has configured.
    setenv("KELVMENU_SETTINGS", "/nonexistent/kelvmenu-settings.txt", 1);
    QApplication::setStyle(new KelvMenuStyle);
    file_ = window_.menuBar()->addMenu("&File");
    file_->addAction(ColourIcon(Qt::red), "&New")->setShortcut(Qt::CTRL | Qt::Key_N);
    file_->addAction(ColourIcon(Qt::green), "&Open...")->setShortcut(Qt::CTRL | Qt::Key_O);
    recent_ = file_->addMenu(ColourIcon(Qt::blue), "&Recent");
    for (const char* name : {"one.txt", "two.txt", "three.txt"}) recent_->addAction(ColourIcon(Qt::yellow), name);
    file_->addSeparator();
    file_->addAction("E&xit");
    window_.resize(300, 200);
    window_.show();
    window_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
  }

  // Opens File with Alt+F and Recent with its access key, lets both paint, and closes them with Escape.
  void OpenAndClose() {
    QTest::keyClick(&window_, Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([this] { return file_->isVisible(); }));
    QTest::keyClick(file_, Qt::Key_R);
    ASSERT_TRUE(QTest::qWaitFor([this] { return recent_->isVisible(); }));
    QApplication::processEvents();
    QTest::keyClick(recent_, Qt::Key_Escape);
    QTest::keyClick(file_, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !file_->isVisible(); }));
    // The menu bar keeps the keyboard after Escape: Escape there hands it back to the window.
    QTest::keyClick(window_.menuBar(), Qt::Key_Escape);
  }

  // Milliseconds per opening over Count openings.
  double TimedOpenings(int Count) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < Count; ++i) OpenAndClose();
    return static_cast<double>(timer.elapsed()) / Count;
  }

  QMainWindow window_;
  QMenu* file_ = nullptr;
  QMenu* recent_ = nullptr;
};

TEST_F(KelvMenuStyleSoakTest, OpeningAMenuWithASubmenuAgainAndAgainKeepsMemoryFlat) {
  const int openings = Openings();
  for (int i = 0; i < kWarmUpOpenings; ++i) ASSERT_NO_FATAL_FAILURE(OpenAndClose());
  const int64_t before = residentmemory::ResidentBytes();
  const double firstBlock = TimedOpenings(kTimedBlock);
  ASSERT_FALSE(HasFatalFailure());
  for (int i = 2 * kTimedBlock; i < openings; ++i) ASSERT_NO_FATAL_FAILURE(OpenAndClose()) << "opening " << i;
  const double lastBlock = TimedOpenings(kTimedBlock);
  ASSERT_FALSE(HasFatalFailure());
  const int64_t growth = residentmemory::ResidentBytes() - before;

  RecordProperty("Platform", QGuiApplication::platformName().toStdString());
  RecordProperty("Openings", std::to_string(openings));
  RecordProperty("ResidentGrowthBytes", std::to_string(growth));
  RecordProperty("FirstBlockMsPerOpening", std::to_string(firstBlock));
  RecordProperty("LastBlockMsPerOpening", std::to_string(lastBlock));
  std::printf("%d openings on %s: resident memory grew by %lld bytes; %.2f ms an opening in the first block, %.2f in "
              "the last\n",
              openings, qPrintable(QGuiApplication::platformName()), static_cast<long long>(growth), firstBlock,
              lastBlock);
  if (!residentmemory::kSanitized) EXPECT_LT(growth, kAllowedGrowth);
}

}  // namespace
