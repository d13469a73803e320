// The configuration plugin of KDE's Application Style page, loaded as that
// page loads it: the theme description names it, it is found in Qt's plugin
// folder and resolved by its entry point, and its widget is embedded in the
// page's dialog, which connects changed(bool), save() and defaults() by name.

#include <QApplication>
#include <QComboBox>
#include <QLibrary>
#include <QPluginLoader>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

const char kThemeDescription[] = KELVMENU_SOURCE_DIR "/kstyleconfig/kelvmenu.themerc";
const char kOlive[] = "object KelvMenu1: TKelvMenu\n  ColorScheme = csOlive\nend\n";

// Binary mode keeps every byte as stored, so the result can be compared with kOlive exactly; a
// file that cannot be opened reads as an empty string.
std::string Contents(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using TAllocate = QWidget* (*)(QWidget*);

// The page's way: the theme description's ConfigPage, found among Qt's plugin folders.
TAllocate ConfigurationEntry(QLibrary& Library) {
  QSettings theme(QString::fromLatin1(kThemeDescription), QSettings::IniFormat);
  EXPECT_EQ(theme.value("KDE/WidgetStyle").toString(), "kelvmenu");
  EXPECT_TRUE(theme.value("Misc/Comment").isValid());
  const QString page = theme.value("Misc/ConfigPage").toString();
  // Must come before the QPluginLoader below, which looks the relative plugin name up in the
  // library paths as it is given the name; a name not found gives an empty fileName(), and the
  // load fails.
  QCoreApplication::addLibraryPath(QStringLiteral(KELVMENU_BINARY_DIR "/plugins"));
  Library.setFileName(QPluginLoader(page).fileName());
  EXPECT_TRUE(Library.load()) << Library.errorString().toStdString();
  return reinterpret_cast<TAllocate>(Library.resolve("allocate_kstyle_config"));
}

class KStyleConfig : public testing::Test {
 protected:
  void SetUp() override {
    path_ = dir_.filePath("settings.txt").toStdString();
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // page is made.
    std::ofstream(path_) << kOlive;
    setenv("KELVMENU_SETTINGS", path_.c_str(), 1);
    allocate_ = ConfigurationEntry(library_);
    // A fatal failure here keeps the test body from running, so no test calls a null allocate_.
    ASSERT_TRUE(allocate_);
  }
  void TearDown() override { unsetenv("KELVMENU_SETTINGS"); }

  QTemporaryDir dir_;
  std::string path_;
  QLibrary library_;
  TAllocate allocate_ = nullptr;
};

TEST_F(KStyleConfig, ApplySavesTheSettingsAndCancelLeavesTheFile) {
  // Cancel goes first because it must leave the olive file for the second round; after an apply
  // the page would open at index 1, not 2.
  for (const bool apply : {false, true}) {
    SCOPED_TRACE(apply ? "apply" : "cancel");
    auto dialog = std::make_unique<QWidget>();
    QWidget* page = allocate_(dialog.get());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->parent(), dialog.get());
    // The page is known only as a QWidget, so the signal is named by string and isValid() tells
    // whether it exists. The spy must be in place before the index changes.
    QSignalSpy changed(page, SIGNAL(changed(bool)));
    ASSERT_TRUE(changed.isValid());
    auto* scheme = page->findChild<QComboBox*>("ColorScheme");
    ASSERT_TRUE(scheme);
    EXPECT_EQ(scheme->currentIndex(), 2) << "the page shows the file's scheme (olive)";
    scheme->setCurrentIndex(1);
    ASSERT_FALSE(changed.isEmpty());
    // One change may emit more than once; only the last value counts.
    EXPECT_TRUE(changed.last().at(0).toBool());
    if (apply) {
      ASSERT_TRUE(QMetaObject::invokeMethod(page, "save"));
      EXPECT_FALSE(changed.last().at(0).toBool()) << "nothing left to apply";
      EXPECT_NE(Contents(path_).find("ColorScheme = csBlue"), std::string::npos) << Contents(path_);
    } else {
      // Deletes the page with its parent, without a save.
      dialog.reset();
      EXPECT_EQ(Contents(path_), kOlive);
    }
  }
}

TEST_F(KStyleConfig, DefaultsGiveThePaintersDefaults) {
  QWidget dialog;
  QWidget* page = allocate_(&dialog);
  QSignalSpy changed(page, SIGNAL(changed(bool)));
  ASSERT_TRUE(QMetaObject::invokeMethod(page, "defaults"));
  EXPECT_EQ(page->findChild<QComboBox*>("ColorScheme")->currentIndex(), 0);
  ASSERT_FALSE(changed.isEmpty());
  EXPECT_TRUE(changed.last().at(0).toBool());
  EXPECT_EQ(Contents(path_), kOlive) << "until applied";
  ASSERT_TRUE(QMetaObject::invokeMethod(page, "save"));
  // A scheme equal to the default is left out of the saved file, so the key itself must be gone.
  EXPECT_EQ(Contents(path_).find("ColorScheme"), std::string::npos) << Contents(path_);
}

}  // namespace
