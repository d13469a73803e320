// Settings files nobody meant as settings: whatever the file is, the style
// starts at once with the defaults and tells one line, and never waits on the
// file, reads it without bound or crashes on its values.

#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "component/KelvMenu3.h"
#include "qtstyle/KelvMenuStyle.h"
#include "qtstyle/StyleSettings.h"

namespace {

// Binary mode keeps the bytes as given, so the carriage returns and random bytes in the cases
// below reach the reader unchanged. The stream is a temporary, closed at the end of its statement,
// so the file is complete when its path is returned. A name used twice replaces the earlier file.
std::string Write(const QTemporaryDir& Dir, const char* Name, const std::string& Text) {
  const std::string path = Dir.filePath(Name).toStdString();
  std::ofstream(path, std::ios::binary) << Text;
  return path;
}

std::string Painter(const std::string& Body) { return "object KelvMenu1: TKelvMenu\n" + Body + "end\n"; }

// The fixed seed gives the same bytes on every run, so a failure can be repeated.
std::string RandomBytes(size_t Count) {
  std::mt19937 random(26);
  std::string bytes(Count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

std::string Nested(int Depth) {
  std::string text;
  for (int i = 0; i < Depth; ++i) text += "object M" + std::to_string(i) + ": TKelvMenu\n";
  for (int i = 0; i < Depth; ++i) text += "end\n";
  return text;
}

// A component that counts its making: a settings file that names it must never make one.
class TCreationProbe : public TComponent {
  VCL_DECLARE_CLASS(TCreationProbe)
 public:
  // The count is shared by the whole program and only grows here, so a test sets it to zero before
  // each reading.
  explicit TCreationProbe(TComponent* AOwner) : TComponent(AOwner) { ++made; }
  static inline int made = 0;
};

VCL_IMPLEMENT_CLASS(TCreationProbe, TClassBuilder<TCreationProbe, TComponent>("TCreationProbe").Build())

long LineCount(const std::string& Told) { return std::count(Told.begin(), Told.end(), '\n'); }

// The standard error of a scope, for the style that tells it there.
class TCapturedErrors {
 public:
  TCapturedErrors() : old_(std::cerr.rdbuf(told_.rdbuf())) {}
  // The old buffer goes back before told_ is destroyed; otherwise std::cerr would be left writing
  // to a buffer that is gone.
  ~TCapturedErrors() { std::cerr.rdbuf(old_); }
  TCapturedErrors(const TCapturedErrors&) = delete;
  TCapturedErrors& operator=(const TCapturedErrors&) = delete;
  std::string Told() const { return told_.str(); }

 private:
  // Declared before old_ because members are initialised in this order: the buffer must exist when
  // the initialiser of old_ hands it to std::cerr.
  std::ostringstream told_;
  std::streambuf* old_;
};

// A menu under a style that read Path: measured and painted.
void OpenMenuUnderStyleOf(const std::string& Path) {
  // The variable is set only while the style is constructed, which is when the path has to be
  // picked up. Unsetting it keeps later styles in this process from reading the same file.
  setenv("KELVMENU_SETTINGS", Path.c_str(), 1);
  KelvMenuStyle style(QStringLiteral("Fusion"));
  unsetenv("KELVMENU_SETTINGS");
  // Declared after the style, so destroyed before it: setStyle does not take ownership, and the
  // menu must not outlive the style it uses.
  QMenu menu;
  menu.setStyle(&style);
  QPixmap icon(16, 16);
  icon.fill(Qt::red);
  QAction* open = menu.addAction(QIcon(icon), "&Open");
  open->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
  open->setCheckable(true);
  menu.addSeparator();
  menu.addAction("Two\nlines");
  menu.popup(QPoint(0, 0));
  // Renders the menu into a pixmap at once, without waiting for the window to be exposed. The
  // picture is dropped; what counts is that painting comes to an end.
  menu.grab();
  menu.hide();
}

TEST(StyleSettingsHostile, EachFileGivesTheDefaultsAndOneLineAtOnce) {
  QTemporaryDir dir;
  const std::string fifo = dir.filePath("fifo").toStdString();
  // Opening a pipe for reading normally blocks until a writer opens it, and none ever does here.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string loop = dir.filePath("loop").toStdString();
  const std::string loopBack = dir.filePath("loop-back").toStdString();
  // A link may name a target that does not exist yet, so the two can be made to point at each
  // other; following either one never reaches a file.
  ASSERT_EQ(symlink(loopBack.c_str(), loop.c_str()), 0);
  ASSERT_EQ(symlink(loop.c_str(), loopBack.c_str()), 0);
  const std::string toZero = dir.filePath("to-zero").toStdString();
  ASSERT_EQ(symlink("/dev/zero", toZero.c_str()), 0);
  const std::string huge = Write(dir, "huge", "");
  ASSERT_EQ(truncate(huge.c_str(), 100 << 20), 0);  // 100 MB, sparse
  struct TCase {
    const char* What;
    std::string Path;
    const char* Told;  // in the line
  };
  const TCase cases[] = {
      {"a pipe nobody writes to", fifo, "not a regular file"},
      {"a folder", dir.path().toStdString(), "not a regular file"},
      {"an endless device", "/dev/zero", "not a regular file"},
      {"a link to an endless device", toZero, "not a regular file"},
      {"a link that loops", loop, "symbolic links"},
      {"random bytes", Write(dir, "random", RandomBytes(4096)), "Line"},
      {"100 MB", huge, "larger than"},
      {"objects nested past the bound", Write(dir, "nested", Nested(300)), "Line 2"},
      {"an object inside the settings",
       Write(dir, "inner", Painter("  ColorScheme = csOrange\n  object Inner: TPopupMenu\n  end\n")), "Line 3"},
      {"an object inside, lines ending in carriage returns",
       Write(dir, "inner-cr", "object KelvMenu1: TKelvMenu\r  OBJECT Inner: TKelvMenu\r  end\rend\r"), "Line 2"},
      {"an integer past 32 bits", Write(dir, "wide", Painter("  CurvatureX = 2147483648\n")), "Line 2"},
      {"an integer below 32 bits", Write(dir, "low", Painter("  ImagePosY = -2147483649\n")), "Line 2"},
      {"a byte past its range", Write(dir, "alpha", Painter("  ShadowAlpha = 256\n")), "Line 2"},
      {"a byte below its range", Write(dir, "negative", Painter("  ShadowAlpha = -1\n")), "Line 2"},
      {"a number of 400 digits", Write(dir, "digits", Painter("  ShadowPosX = " + std::string(400, '9') + "\n")),
       "Line 2"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    std::ostringstream told;
    // Some of these files set csOrange before the line that is refused, so csWindows also shows
    // that nothing read up to there is kept.
    EXPECT_EQ(ReadStyleSettings(c.Path, told).Painter->ColorScheme(), csWindows);
    EXPECT_EQ(LineCount(told.str()), 1) << told.str();
    EXPECT_NE(told.str().find(c.Told), std::string::npos) << told.str();
    // The capture has to start before the style is constructed and last through the painting: the
    // style must tell exactly the line that the direct reading gave, and painting must add nothing
    // to it.
    TCapturedErrors errors;
    OpenMenuUnderStyleOf(c.Path);
    EXPECT_EQ(errors.Told(), told.str());
  }
}

// Wherever the form text lets an object start, one in the settings is refused
// with a line naming where, before anything of it is made, and the defaults
// are used; a file that holds only properties, a collection among them, is read.
TEST(StyleSettingsHostile, NoWayOfWritingAnObjectMakesOne) {
  QTemporaryDir dir;
  struct TCase {
    const char* What;
    std::string Text;
    const char* Told;  // in the line; none for a file that is read
  };
  const std::string probe = "object Inner: TCreationProbe\n  end\n";
  const TCase cases[] = {
      {"on its own line", Painter("  ColorScheme = csOrange\n  " + probe), "Line 3"},
      {"on a property's line", Painter("  ColorScheme = csOrange " + probe), "Line 2"},
      {"on the header's line", "object KelvMenu1: TKelvMenu object Inner: TCreationProbe end\nend\n", "Line 1"},
      {"a menu on the header's line", "object KelvMenu1: TKelvMenu object Inner: TMainMenu end\nend\n", "Line 1"},
      {"a menu on a property's line", Painter("  ColorScheme = csOrange object Inner: TPopupMenu\n  end\n"), "Line 2"},
      {"after a collection, on its line", Painter("  DisabledImages = < item end > " + probe), "Line 2"},
      {"after a collection's items", Painter("  DisabledImages = <\n    item\n    end>\n  " + probe), "Line 5"},
      {"nested in another", Painter("  object Outer: TCreationProbe\n  " + probe + "  end\n"), "Line 2"},
      {"without a name", Painter("  object TCreationProbe\n  end\n"), "Line 2"},
      {"in capitals after a tab", "object KelvMenu1: TKelvMenu\n\tOBJECT Inner: TCreationProbe\n\tEND\nEND\n", "Line 2"},
      {"after the root", Painter("") + probe, "Line 3"},
      {"as the root", "object Outer: TCreationProbe\nend\n", "Line 1"},
      {"only properties and a collection", Painter("  ColorScheme = csOrange\n  DisabledImages = <\n    item\n    end>\n"),
       nullptr},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TCreationProbe::made = 0;
    std::ostringstream told;
    const TStyleSettings settings = ReadStyleSettings(Write(dir, "settings.txt", c.Text), told);
    EXPECT_EQ(TCreationProbe::made, 0);
    // A case without an expected message is the counterpart: the item and end of a collection must
    // not be taken for an object, so the file is read silently and its csOrange holds.
    if (!c.Told) {
      EXPECT_EQ(told.str(), "");
      EXPECT_EQ(settings.Painter->ColorScheme(), csOrange);
      continue;
    }
    EXPECT_EQ(settings.Painter->ColorScheme(), csWindows);
    EXPECT_EQ(LineCount(told.str()), 1) << told.str();
    EXPECT_NE(told.str().find(c.Told), std::string::npos) << told.str();
    EXPECT_NE(told.str().find("the default settings are used"), std::string::npos) << told.str();
  }
}

// Values at the ends of their ranges are settings like any other: read, and painted without harm.
TEST(StyleSettingsHostile, IntegersAtTheirExtremesAreReadAndPainted) {
  QTemporaryDir dir;
  const char* const bounds[] = {"-2147483648", "2147483647", "0", "-1"};
  for (const char* bound : bounds) {
    SCOPED_TRACE(bound);
    std::string body;
    for (const char* property : {"CurvatureX", "CurvatureY", "ShadowPosX", "ShadowPosY", "ImagePosX", "ImagePosY"})
      body += std::string("  ") + property + " = " + bound + "\n";
    body += "  CenterImageX = False\n  CenterImageY = False\n  BackColor = " + std::string(bound) + "\n";
    const std::string path = Write(dir, "extremes", Painter(body));
    std::ostringstream told;
    const TStyleSettings settings = ReadStyleSettings(path, told);
    EXPECT_EQ(told.str(), "");
    // The first and the last of the six properties written above stand for the rest.
    EXPECT_EQ(settings.Painter->CurvatureX(), std::stoll(bound));
    EXPECT_EQ(settings.Painter->ImagePosY(), std::stoll(bound));
    TCapturedErrors errors;
    OpenMenuUnderStyleOf(path);
  }
  // The two ends of the byte's range; their neighbours -1 and 256 are refused in the first test.
  for (const char* alpha : {"0", "255"}) {
    std::ostringstream told;
    const std::string path = Write(dir, "alpha", Painter(std::string("  ShadowAlpha = ") + alpha + "\n"));
    EXPECT_EQ(ReadStyleSettings(path, told).Painter->ShadowAlpha(), std::stoi(alpha));
    OpenMenuUnderStyleOf(path);
  }
}

// A file written over or truncated while it is read gives either its settings
// or the defaults with one line: never a crash, never a wait.
TEST(StyleSettingsHostile, FileRewrittenWhileReadGivesItsSettingsOrTheDefaults) {
  QTemporaryDir dir;
  // The text is 20058 bytes, nearly all blanks. Its first half, 10029 bytes, stops among them: it
  // holds the setting but not the closing end.
  const std::string text = Painter("  ColorScheme = csOrange\n" + std::string(20000, ' ') + "\n");
  const std::string path = Write(dir, "settings.txt", text);
  const std::string replacement = dir.filePath("replacement").toStdString();
  std::atomic<bool> done = false;
  // Even rounds put the half text in place by renaming, odd rounds empty the file and write the
  // whole text into it. A reading can therefore meet a full, a half, an empty or a partly written
  // file.
  std::thread writer([&] {
    for (int round = 0; !done; ++round) {
      if (round % 2) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
      } else {
        std::ofstream(replacement, std::ios::binary) << text.substr(0, text.size() / 2);
        // Renaming swaps the file in one step: a reader that already has the old one open goes on
        // reading that one.
        std::rename(replacement.c_str(), path.c_str());
      }
    }
  });
  int whole = 0;
  for (int i = 0; i < 300; ++i) {
    std::ostringstream told;
    const TStyleSettings settings = ReadStyleSettings(path, told);
    // Whether a line was told decides which result is due, so a mixture, such as csOrange along
    // with a message, fails.
    if (told.str().empty()) {
      EXPECT_EQ(settings.Painter->ColorScheme(), csOrange);
      ++whole;
    } else {
      EXPECT_EQ(settings.Painter->ColorScheme(), csWindows);
      EXPECT_EQ(LineCount(told.str()), 1) << told.str();
    }
  }
  // The writer loops until it sees this, so it must be set before the join. The checks above do
  // not leave the test on failure, so the thread is joined in that case too.
  done = true;
  writer.join();
  // Only recorded, not checked: how many readings find the whole text depends on how the two
  // threads happen to run.
  RecordProperty("whole readings", whole);
}

}  // namespace
