// The settings program's file: what is saved reads back unchanged, only what
// differs from the defaults is written, a failed save leaves the old file as it
// was, and a file that cannot be read is shown as the defaults and left alone.

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "component/KelvMenu3.h"
#include "settings/SettingsDocument.h"

namespace {

// Each test works on real files in its own temporary folder and judges a document by the bytes on
// disk, the error text and the painter's published values. A test edits the settings through
// Painter, Save puts them on disk as Text gives them, and Revert loads them again, so a second
// document on the same path shows what survived. Modified is checked along the way, because it
// must follow saves, failures and repairs and not just edits. One test lowers a limit of the whole
// process to make a write fail.
std::string Contents(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& Path, const std::string& Text) { std::ofstream(Path, std::ios::binary) << Text; }

// Every published value of Object that is a number, a name or a text, and those of its sub-objects.
void ExpectSameValues(const TObject& Object, const TObject& Read, const std::string& Prefix = "") {
  for (const TPropInfo* property : Object.ClassType().AllProps()) {
    const std::string name = Prefix + property->Name;
    // The getters are tested for null one by one, so a property that has neither is passed over
    // without a failure.
    if (property->GetOrd) EXPECT_EQ(property->GetOrd(Object), property->GetOrd(Read)) << name;
    if (property->GetStr) EXPECT_EQ(property->GetStr(Object), property->GetStr(Read)) << name;
    // Both sub-objects are dereferenced, so each must exist. The longer prefix makes a failure
    // inside one name its owner too, as in Outer.Inner.
    if (property->Kind == pkObject)
      ExpectSameValues(*property->GetObject(Object), *property->GetObject(Read), name + ".");
  }
}

TEST(SettingsDocument, WhatIsSavedReadsBackUnchanged) {
  struct TCase {
    const char* What;
    std::function<void(TKelvMenu&)> Edit;
  };
  const TCase cases[] = {
      {"the defaults", [](TKelvMenu&) {}},
      {"a scheme", [](TKelvMenu& P) { P.SetColorScheme(csOrange); }},
      {"colours of its own, a system colour among them",
       [](TKelvMenu& P) {
         P.SetBackColor(clRed);
         P.SetImageBackColor(clBtnFace);
         // Three different bytes, so a mix-up of their order on the way out or in would change the
         // value.
         P.SetSelectedCheckColor(0x123456);
         P.SetShadowColor(0);
       }},
      {"a square selection", [](TKelvMenu& P) { P.SetSelectionShape(ssRect); }},
      {"curvature at its extremes",
       [](TKelvMenu& P) {
         // The lowest value has no positive twin in 32 bits: reading 2147483648 first and negating
         // it afterwards would overflow.
         P.SetCurvatureX(INT32_MIN);
         P.SetCurvatureY(INT32_MAX);
       }},
      {"images placed, not centred",
       [](TKelvMenu& P) {
         P.SetCenterImageX(false);
         P.SetCenterImageY(false);
         P.SetImagePosX(-3);
         P.SetImagePosY(7);
       }},
      {"no shadow, its details kept",
       [](TKelvMenu& P) {
         P.SetShowImageShadow(false);
         // The details are set while the shadow is off, so a writer that skipped them as having no
         // effect would fail here.
         P.SetShadowPosX(-4);
         P.SetShadowPosY(9);
         P.SetShadowAlpha(255);
       }},
      {"shadow clear", [](TKelvMenu& P) { P.SetShadowAlpha(0); }},
      {"right to left, images drawn unchanged when selected",
       [](TKelvMenu& P) {
         P.SetRTLReading(true);
         P.SetSelectedDrawingStyle(dsNormal);
       }},
      {"a font of its own",
       [](TKelvMenu& P) {
         P.Font()->SetName("DejaVu Sans");
         P.Font()->SetHeight(-15);
         P.Font()->SetStyle(TFontStyles{fsBold, fsItalic});
       }},
  };
  QTemporaryDir dir;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // The cases share one path, so from the second on each save replaces the file of the case
    // before, and nothing of that file may show in the values read.
    const std::string path = dir.filePath("settings.txt").toStdString();
    TSettingsDocument saved(path);
    c.Edit(saved.Painter());
    std::string error;
    ASSERT_TRUE(saved.Save(error)) << error;
    EXPECT_FALSE(saved.Modified());
    TSettingsDocument read(path);
    ASSERT_TRUE(read.Revert(error)) << error;
    ExpectSameValues(saved.Painter(), read.Painter());
    EXPECT_FALSE(read.Modified());
  }
}

TEST(SettingsDocument, OnlyWhatDiffersFromTheDefaultsIsWritten) {
  QTemporaryDir dir;
  TSettingsDocument document(dir.filePath("settings.txt").toStdString());
  EXPECT_EQ(document.Text(), "object KelvMenu1: TKelvMenu\nend\n");
  document.Painter().SetColorScheme(csOrange);
  document.Painter().SetSelectionShape(ssRect);
  // The lines do not follow the order of the edits: the scheme was set first and is written last.
  // The colours that come with a scheme are not listed, as its name stands for them.
  EXPECT_EQ(document.Text(), "object KelvMenu1: TKelvMenu\n  SelectionShape = ssRect\n  ColorScheme = csOrange\nend\n");
  EXPECT_TRUE(document.Modified());
}

// Writing more than a process may write to a file fails as a full disk does, part way through.
class TFileSizeLimit {
 public:
  // By default SIGXFSZ ends the process, so it is ignored before the limit is lowered; a write
  // past the limit then returns an error instead.
  explicit TFileSizeLimit(rlim_t Bytes) : old_signal_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    // Just the soft limit is lowered. An unprivileged process cannot raise its hard limit again,
    // so the destructor could not undo that.
    limit.rlim_cur = Bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~TFileSizeLimit() {
    // The limit goes back before the signal does, so there is no moment when a low limit meets a
    // signal that kills.
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_signal_);
  }
  // A copy would restore the limit and the signal a second time, at a moment of its own.
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*old_signal_)(int);
};

TEST(SettingsDocument, SaveThatFailsHalfWayLeavesTheOldFileByteForByte) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("settings.txt").toStdString();
  const std::string old = "object KelvMenu1: TKelvMenu\n  ColorScheme = csOlive\nend\n";
  WriteFile(path, old);
  TSettingsDocument document(path);
  std::string error;
  ASSERT_TRUE(document.Revert(error));
  document.Painter().SetBackColor(clRed);  // all twelve colours are written now
  // Makes sure that the failure comes part way: the old text has 56 bytes and is also the limit,
  // so a new text of more than 112 is cut off before its half.
  ASSERT_GT(document.Text().size(), 2 * old.size());
  {
    // The limit holds for every file the process writes, so it lives in this small scope and is
    // gone before the second save, which must succeed.
    const TFileSizeLimit full(old.size());
    EXPECT_FALSE(document.Save(error));
  }
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(Contents(path), old);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"settings.txt"}) << "no temporary file is left";
  // The edits are still unsaved after the failure, so the same document can be saved again without
  // repeating them.
  EXPECT_TRUE(document.Modified());
  ASSERT_TRUE(document.Save(error)) << error;
  EXPECT_EQ(Contents(path), document.Text());
}

TEST(SettingsDocument, SaveMakesTheSettingsFolder) {
  QTemporaryDir dir;
  // Neither config nor kelvmenu exists yet, so the save has to make two levels.
  const std::string path = dir.filePath("config/kelvmenu/settings.txt").toStdString();
  TSettingsDocument document(path);
  document.Painter().SetColorScheme(csGreen);
  std::string error;
  ASSERT_TRUE(document.Save(error)) << error;
  EXPECT_EQ(Contents(path), document.Text());
}

TEST(SettingsDocument, FileThatCannotBeReadShowsTheDefaultsAndIsLeftUntilSaved) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("settings.txt").toStdString();
  // The colon after the object's name is missing. With the first line unreadable nothing below it
  // counts, so the valid csOrange line must not be applied either.
  const std::string bad = "object KelvMenu1 TKelvMenu\n  ColorScheme = csOrange\nend\n";
  WriteFile(path, bad);
  {
    TSettingsDocument document(path);
    std::string error;
    EXPECT_FALSE(document.Revert(error));
    EXPECT_NE(error.find("Line 1"), std::string::npos) << error;
    EXPECT_EQ(document.Painter().ColorScheme(), csWindows);
    EXPECT_FALSE(document.Modified()) << "nothing asks to be saved";
  }
  // Looked at after the document is gone, so neither the failed reading nor the destructor may
  // have written anything.
  EXPECT_EQ(Contents(path), bad);
  TSettingsDocument document(path);
  std::string error;
  // The result is ignored because this reading is bound to fail; the save that follows must
  // replace the file although nothing was edited.
  document.Revert(error);
  ASSERT_TRUE(document.Save(error)) << error;
  EXPECT_EQ(Contents(path), "object KelvMenu1: TKelvMenu\nend\n");
}

TEST(SettingsDocument, FileWithLinesThatCannotBeReadKeepsTheRestAndSavesTheRepair) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("settings.txt").toStdString();
  WriteFile(path, "object KelvMenu1: TKelvMenu\n  ColorScheme = csNoSuch\n  SelectionShape = ssRect\n"
                  "  CurvatureX =\n  CurvatureY = 7\nend\n");
  TSettingsDocument document(path);
  std::string error;
  // False here means that something was wrong, not that nothing was loaded: the good lines are
  // applied all the same. Compare a bad first line, which leaves the defaults.
  EXPECT_FALSE(document.Revert(error));
  EXPECT_EQ(error,
            "Line 2: unknown value 'csNoSuch' of property 'ColorScheme'\n"
            "Line 4: property 'CurvatureX' has no value");
  EXPECT_EQ(document.Painter().SelectionShape(), ssRect);
  EXPECT_EQ(document.Painter().CurvatureY(), 7);
  EXPECT_TRUE(document.Modified()) << "the repair waits to be saved";
  ASSERT_TRUE(document.Save(error)) << error;
  // The bad lines are dropped, not written back: both properties are at their defaults, which are
  // not written, and so the next reading has nothing to report.
  EXPECT_EQ(Contents(path), "object KelvMenu1: TKelvMenu\n  SelectionShape = ssRect\n  CurvatureY = 7\nend\n");
  EXPECT_TRUE(document.Revert(error)) << error;
}

TEST(SettingsDocument, RevertReturnsToTheFileAndDefaultsToTheDefaults) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("settings.txt").toStdString();
  WriteFile(path, "object KelvMenu1: TKelvMenu\n  ColorScheme = csPurple\nend\n");
  TSettingsDocument document(path);
  std::string error;
  ASSERT_TRUE(document.Revert(error));
  document.Painter().SetCurvatureX(20);
  EXPECT_TRUE(document.Modified());
  ASSERT_TRUE(document.Revert(error));
  // A new painter supplies the default, so the test holds no number that would have to change with
  // it.
  EXPECT_EQ(document.Painter().CurvatureX(), TKelvMenu(nullptr).CurvatureX());
  EXPECT_EQ(document.Painter().ColorScheme(), csPurple);
  EXPECT_FALSE(document.Modified());
  // Defaults changes the settings in memory and not the file, which still says csPurple; hence the
  // document counts as modified.
  document.Defaults();
  EXPECT_EQ(document.Painter().ColorScheme(), csWindows);
  EXPECT_TRUE(document.Modified());
}

}  // namespace
