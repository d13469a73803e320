// The menu preview renderer, driven through its command line.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "vcl/Graphics.h"

namespace {

// Runs the preview program as a separate process and judges it by its exit code, its printed text
// and the picture file it leaves. The fixture puts a form description into a temporary directory,
// Run starts the program on it, Lines turns the printed text into named rectangles, and PixelOf
// samples the picture at places worked out from those rectangles. The tests expect exit code 0 for
// a drawn menu, 2 for refused input and 1 when the output cannot be written. Several runs in one
// test share the picture path in out, so whatever is needed from an earlier picture must be read
// before the next run.
const QString kProgram = QStringLiteral(KELVMENU_BINARY_DIR "/tools/kelvmenu-preview");

// These three colours must stay in step with kForm, which writes them with blue in the highest of
// the three bytes: $00C8F0F0 is blue 200, green 240, red 240, hence RGB(240, 240, 200). kBack is
// also the background of the form built in LongMenuRendersAtEveryScale.
constexpr TColor kBack = RGB(240, 240, 200);
constexpr TColor kMenuBar = RGB(200, 220, 240);
constexpr TColor kSelectedBack = RGB(180, 210, 250);

// The tests depend on this exact shape. Open1 opens nothing, Help1 stands outside the File1
// drop-down, and PlainMenu1 lacks OwnerDraw, so each of them serves a refusal as well as filling
// out the form. The painter's three colours differ from one another, so a sampled pixel tells
// which one was used.
const char* const kForm = R"(object Root: TDataModule
  object KelvMenu1: TKelvMenu
    BackColor = $00C8F0F0
    MenuBarColor = $00F0DCC8
    SelectedBackColor = $00FAD2B4
    ShowImageShadow = False
  end
  object MainMenu1: TMainMenu
    OwnerDraw = True
    object File1: TMenuItem
      Caption = '&File'
      object Open1: TMenuItem
        Caption = '&Open'
        ShortCut = 16463
      end
      object N1: TMenuItem
        Caption = '-'
      end
      object Exit1: TMenuItem
        Caption = 'E&xit with a longer caption'
      end
    end
    object Help1: TMenuItem
      Caption = '&Help'
    end
  end
  object PopupMenu1: TPopupMenu
    OwnerDraw = True
    object Cut1: TMenuItem
      Caption = 'Cu&t'
    end
    object Copy1: TMenuItem
      Caption = '&Copy'
    end
  end
  object PlainMenu1: TPopupMenu
    object Plain1: TMenuItem
      Caption = 'Plain'
    end
  end
end
)";

// An item too wide for any picture: its image cell is pushed 100000 pixels out.
const char* const kHugeForm = R"(object Root: TDataModule
  object KelvMenu1: TKelvMenu
    CenterImageX = False
    ImagePosX = 100000
  end
  object PopupMenu1: TPopupMenu
    OwnerDraw = True
    object Wide1: TMenuItem
      Caption = 'Wide'
    end
  end
end
)";

// The menu is owner-drawn, so the absent painter is what is left to refuse.
const char* const kNoPainterForm = R"(object Root: TDataModule
  object PopupMenu1: TPopupMenu
    OwnerDraw = True
    object Cut1: TMenuItem
      Caption = 'Cut'
    end
  end
end
)";

// A description that is itself a menu, its painter and items inside it.
const char* const kMenuRootForm = R"(object Popup: TPopupMenu
  OwnerDraw = True
  object KelvMenu1: TKelvMenu
  end
  object Cut1: TMenuItem
    Caption = 'Cut'
  end
end
)";

// What one run left behind. Out stays empty when the run's standard output was sent to a file,
// because there is then nothing to read back from the process.
struct TRun {
  int ExitCode = -1;
  std::string Out, Err;
};

// One printed line: an item's name and its rectangle in logical pixels, whatever the scale. Right
// and Bottom lie one past the last pixel, which is why they equal the picture's width and height
// at the far edges.
struct TPlaced {
  std::string Name;
  TRect Rect;
};

// Each test gets its own fixture object and so its own directory, which is deleted with everything
// in it when dir is destroyed. No picture exists at out until a run writes one.
class PreviewTest : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running, so a program that was not built is
    // reported once and not as a string of odd exit codes.
    ASSERT_TRUE(QFile::exists(kProgram)) << "build the kelvmenu-preview target first";
    ASSERT_TRUE(dir.isValid());
    form = Write("form.txt", kForm);
    out = dir.filePath("menu.png");
  }

  // Returns the full path of the new file. The file is closed, and its buffer flushed, when the
  // QFile goes out of scope, so a program started afterwards reads the whole text. The check on
  // open is EXPECT because ASSERT can only be used in a function that returns nothing.
  QString Write(const char* name, const char* text) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
  }

  // Starts the program and blocks until it ends. A non-empty standardOutput names a file that
  // receives the program's output in place of TRun::Out; environment replaces the inherited one
  // entirely, so callers start from a copy of the system's and add to it.
  static TRun Run(const QStringList& args, const QString& standardOutput = {},
                  const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!standardOutput.isEmpty()) process.setStandardOutputFile(standardOutput);
    process.start(kProgram, args);
    // The limit is a minute, above Qt's default of 30 seconds, which leaves room for the slowed
    // runs with patterned memory.
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
  }

  // Reads groups of a name and four integers, split at any white space. Reading stops at the first
  // group that does not fit and drops it, so output that is broken halfway shows up as too few
  // entries; callers compare the count before they index.
  static std::vector<TPlaced> Lines(const std::string& text) {
    std::vector<TPlaced> lines;
    std::istringstream in(text);
    TPlaced placed;
    while (in >> placed.Name >> placed.Rect.Left >> placed.Rect.Top >> placed.Rect.Right >> placed.Rect.Bottom)
      lines.push_back(placed);
    return lines;
  }

  // Converts Qt's pixel to a TColor, so that it compares directly with the colour constants. The
  // alpha value is dropped.
  static TColor PixelOf(const QImage& image, int x, int y) {
    const QRgb pixel = image.pixel(x, y);
    return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
  }

  QTemporaryDir dir;
  QString form, out;
};

TEST_F(PreviewTest, DropDownIsAColumnOfEqualWidthsFromTheTopLeftCorner) {
  const TRun run = Run({form, "--menu", "MainMenu1", "--item", "File1", "--select", "Open1", "--out", out});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  const std::vector<TPlaced> lines = Lines(run.Out);
  ASSERT_EQ(lines.size(), 3u) << run.Out;
  EXPECT_EQ(lines[0].Name, "Open1");
  EXPECT_EQ(lines[1].Name, "N1");
  EXPECT_EQ(lines[2].Name, "Exit1");
  // Carries the bottom of the previous item, so each item must begin exactly where the one above
  // ends: a gap or an overlap of one pixel fails.
  int top = 0;
  for (const TPlaced& line : lines) {
    SCOPED_TRACE(line.Name);
    EXPECT_EQ(line.Rect.Left, 0);
    EXPECT_EQ(line.Rect.Right, lines[0].Rect.Right);
    EXPECT_EQ(line.Rect.Top, top);
    EXPECT_GT(line.Rect.Bottom, line.Rect.Top);
    top = line.Rect.Bottom;
  }

  QImage picture(out);
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.width(), lines[0].Rect.Right);
  EXPECT_EQ(picture.height(), lines[2].Rect.Bottom);
  const TRect selected = lines[0].Rect;
  // Samples the highlighted row near its right edge at half height. With a rectangle from (0, 0)
  // to (150, 20) that is pixel (147, 10).
  EXPECT_EQ(PixelOf(picture, selected.Right - 3, (selected.Top + selected.Bottom) / 2), kSelectedBack);
  const TRect exit = lines[2].Rect;
  // Exit1 is not selected, so its top right corner must show the plain background: the highlight
  // may not spill over from Open1.
  EXPECT_EQ(PixelOf(picture, exit.Right - 2, exit.Top + 1), kBack);
}

TEST_F(PreviewTest, MenuBarItemsStandSideBySideAtOneHeight) {
  // Without --item the top-level items are drawn, as a bar for a main menu. The test below gives a
  // popup menu the same way and gets a column.
  const TRun run = Run({form, "--menu", "MainMenu1", "--out", out});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  const std::vector<TPlaced> lines = Lines(run.Out);
  ASSERT_EQ(lines.size(), 2u) << run.Out;
  EXPECT_EQ(lines[0].Name, "File1");
  EXPECT_EQ(lines[1].Name, "Help1");
  EXPECT_EQ(lines[0].Rect.Left, 0);
  EXPECT_EQ(lines[1].Rect.Left, lines[0].Rect.Right);
  for (const TPlaced& line : lines) {
    EXPECT_EQ(line.Rect.Top, 0);
    EXPECT_EQ(line.Rect.Bottom, lines[0].Rect.Bottom);
  }
  QImage picture(out);
  EXPECT_EQ(picture.size(), QSize(lines[1].Rect.Right, lines[0].Rect.Bottom));
  // Right is one past the end, so this is the very last column of the picture: the bar's colour
  // must reach its edge.
  EXPECT_EQ(PixelOf(picture, lines[1].Rect.Right - 1, 0), kMenuBar);
}

TEST_F(PreviewTest, PopupMenuItemsFormAColumn) {
  // The options come before the form here, and in another order than elsewhere, which must make no
  // difference.
  const TRun run = Run({"--out", out, "--menu", "PopupMenu1", form});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  const std::vector<TPlaced> lines = Lines(run.Out);
  ASSERT_EQ(lines.size(), 2u);
  // The second item's own Bottom is put into the expected rectangle, so this fixes its place and
  // width but leaves its height open.
  EXPECT_EQ(lines[1].Rect, Rect(0, lines[0].Rect.Bottom, lines[0].Rect.Right, lines[1].Rect.Bottom));
}

// At a scale the picture is the one a screen of that device pixel ratio shows:
// the same items, each logical pixel a block of device pixels; scale 1 is the
// picture without a scale, byte for byte.
TEST_F(PreviewTest, ScaleRendersTheMenuAtThatDevicePixelRatio) {
  const QStringList args{form, "--menu", "MainMenu1", "--item", "File1", "--select", "Open1", "--out", out};
  const TRun plain = Run(args);
  ASSERT_EQ(plain.ExitCode, 0) << plain.Err;
  QFile plainFile(out);
  ASSERT_TRUE(plainFile.open(QIODevice::ReadOnly));
  // The bytes and the decoded image are both taken now, since each run below overwrites the same
  // file.
  const QByteArray plainBytes = plainFile.readAll();
  plainFile.close();
  const QImage logical(out);
  const TRect selected = Lines(plain.Out)[0].Rect;
  const TPoint inSelection{selected.Right - 3, (selected.Top + selected.Bottom) / 2};

  struct TCase {
    const char* Scale;
    double Ratio;
  } const cases[] = {{"1", 1}, {"2", 2}, {"1.5", 1.5}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Scale);
    const TRun run = Run(QStringList(args) << "--scale" << c.Scale);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    // The printed rectangles stay in logical pixels at every scale; only the picture grows.
    EXPECT_EQ(run.Out, plain.Out);
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    if (c.Ratio == 1) EXPECT_EQ(file.readAll(), plainBytes);
    const QImage picture(out);
    EXPECT_EQ(picture.size(), QSize(qRound(logical.width() * c.Ratio), qRound(logical.height() * c.Ratio)));
    // Logical pixel X covers the device pixels from round(X * ratio) up to, but not including,
    // round((X + 1) * ratio). For X = 147 that is 294 and 295 at ratio 2, but only 221 at ratio
    // 1.5, where 220.5 rounds up to 221 and the next pixel starts at 222. Blocks at a fractional
    // ratio thus differ in size, yet leave no gap.
    for (int dy = qRound(inSelection.Y * c.Ratio); dy < qRound((inSelection.Y + 1) * c.Ratio); ++dy)
      for (int dx = qRound(inSelection.X * c.Ratio); dx < qRound((inSelection.X + 1) * c.Ratio); ++dx)
        EXPECT_EQ(PixelOf(picture, dx, dy), kSelectedBack) << dx << "," << dy;
  }
}

// An ordinary long menu: more captions than the text caches keep are drawn
// before the picture is read, at a whole and a fractional ratio, and each
// item still shows its caption.
TEST_F(PreviewTest, LongMenuRendersAtEveryScale) {
  constexpr int kItems = 300;
  std::string text = "object Root: TDataModule\n  object KelvMenu1: TKelvMenu\n    BackColor = $00C8F0F0\n  end\n"
                     "  object Long1: TPopupMenu\n    OwnerDraw = True\n";
  for (int i = 0; i < kItems; ++i)
    text += "    object Item" + std::to_string(i) + ": TMenuItem\n      Caption = 'Item &number " +
            std::to_string(i) + "'\n    end\n";
  text += "  end\nend\n";
  const QString longForm = Write("long.txt", text.c_str());
  const QStringList args{longForm, "--menu", "Long1", "--out", out};
  const TRun plain = Run(args);
  ASSERT_EQ(plain.ExitCode, 0) << plain.Err;
  const std::vector<TPlaced> items = Lines(plain.Out);
  ASSERT_EQ(items.size(), size_t{kItems});
  const QSize logical = QImage(out).size();

  for (const char* scale : {"2", "1.5"}) {
    SCOPED_TRACE(scale);
    // Without this the picture of the previous run would still be there to read if the program
    // wrote none.
    QFile::remove(out);
    const TRun run = Run(QStringList(args) << "--scale" << scale);
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out, plain.Out);
    const QImage picture(out);
    const double ratio = QString(scale).toDouble();
    ASSERT_EQ(picture.size(), QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio)));
    // The first, middle and last items, 0, 150 and 299, stand for the whole menu, so that captions
    // drawn early, midway and late are all looked at.
    for (const int index : {0, kItems / 2, kItems - 1}) {
      const TRect item = items[static_cast<size_t>(index)].Rect;
      int inked = 0;
      // Counts the pixels in the item's band that are not the background. Nothing is selected in
      // these runs, so no highlight adds to the count. The band's edges are rounded in the same
      // way as the blocks in the scale test.
      for (int y = qRound(item.Top * ratio); y < qRound(item.Bottom * ratio); ++y)
        for (int x = 0; x < picture.width(); ++x) inked += PixelOf(picture, x, y) != kBack;
      EXPECT_GT(inked, 0) << "item " << index << " shows its caption";
    }
  }
}

TEST_F(PreviewTest, BadInputIsReportedWithExitCodeTwoAndNoPicture) {
  // The image cell alone makes this item wider than the limit of 16384 pixels, even without a
  // scale.
  const QString huge = Write("huge.txt", kHugeForm);
  // Some 3000 pixels wide: a picture at ratio 1, too wide at ratio 8.
  const QString wide = Write("wide.txt", QString(kHugeForm).replace("100000", "3000").toUtf8().constData());
  const QString noPainter = Write("nopainter.txt", kNoPainterForm);
  // The second line lacks the equals sign, and the message must name that line.
  const QString broken = Write("broken.txt", "object Root: TDataModule\n  Caption 'x'\nend\n");
  const QString missing = dir.filePath("missing.txt");
  // Message is only a part of the expected error text, so the rest of the wording may change
  // freely. The cases with a scale cover both sides of the range 1 to 8, trailing letters after a
  // number, and "nan", which reads as a number but lies in no range.
  struct TCase {
    QStringList Args;
    const char* Message;
  } const cases[] = {
      {{}, "no form description"},
      {{form, "--out", out}, "--menu is missing"},
      {{form, "--menu", "MainMenu1"}, "--out is missing"},
      {{form, "--out", out, "--menu"}, "--menu needs a value"},
      {{form, "--out", out, "--menu", "MainMenu1", "--menu", "PopupMenu1"}, "given twice"},
      {{form, "--out", out, "--menu", "MainMenu1", "--zoom", "2"}, "unknown option --zoom"},
      {{form, form, "--out", out, "--menu", "MainMenu1"}, "more than one form"},
      {{missing, "--out", out, "--menu", "MainMenu1"}, "cannot read"},
      {{broken, "--out", out, "--menu", "MainMenu1"}, "Line 2"},
      {{noPainter, "--out", out, "--menu", "PopupMenu1"}, "no TKelvMenu"},
      {{form, "--out", out, "--menu", "Nothing1"}, "no menu named Nothing1"},
      {{form, "--out", out, "--menu", "Open1"}, "no menu named Open1"},
      {{form, "--out", out, "--menu", "PlainMenu1"}, "not owner-drawn"},
      {{form, "--out", out, "--menu", "MainMenu1", "--item", "Nothing1"}, "no menu item named Nothing1"},
      {{form, "--out", out, "--menu", "PopupMenu1", "--item", "File1"}, "not in menu PopupMenu1"},
      {{form, "--out", out, "--menu", "MainMenu1", "--item", "Open1"}, "opens no drop-down"},
      {{form, "--out", out, "--menu", "MainMenu1", "--item", "File1", "--select", "Help1"}, "not among the items"},
      {{huge, "--out", out, "--menu", "PopupMenu1"}, "at most 16384 pixels"},
      {{form, "--out", out, "--menu", "MainMenu1", "-reverse"}, "unknown option -reverse"},
      {{"/dev/zero", "--out", out, "--menu", "MainMenu1"}, "too large for a form description"},
      {{form, "--out", out, "--menu", "MainMenu1", "--scale", "0.5"}, "--scale must be a number from 1 to 8"},
      {{form, "--out", out, "--menu", "MainMenu1", "--scale", "9"}, "--scale must be a number from 1 to 8"},
      {{form, "--out", out, "--menu", "MainMenu1", "--scale", "2x"}, "--scale must be a number from 1 to 8"},
      {{form, "--out", out, "--menu", "MainMenu1", "--scale", "nan"}, "--scale must be a number from 1 to 8"},
      {{wide, "--out", out, "--menu", "PopupMenu1", "--scale", "8"}, "at most 16384 pixels"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Args.join(' ').toStdString());
    const TRun run = Run(c.Args);
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    EXPECT_EQ(run.Out, "");
    // All the cases share one path and none may create it, so a picture left by one case also
    // fails the cases after it.
    EXPECT_FALSE(QFile::exists(out));
  }
}

// A pipe named as the picture stays a pipe: the picture would replace it.
TEST_F(PreviewTest, UnwritablePictureOrRectanglesFailWithExitCodeOne) {
  // A plain open of a pipe for writing waits until somebody reads from it, and nobody does here;
  // the run has to end with an error and not hang.
  const QString fifo = dir.filePath("fifo");
  ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
  // The third case names a picture path that can be written and fails only on standard output:
  // every write to /dev/full reports a full disk. Its Out is empty in any case, because the output
  // went to that device.
  struct TCase {
    QString Out, StandardOutput;
    const char* Message;
  } const cases[] = {
      {dir.filePath("no/such/dir/menu.png"), {}, "cannot write"},
      {fifo, {}, "not a regular file"},
      {out, "/dev/full", "cannot write the item rectangles"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Out.toStdString());
    const TRun run = Run({form, "--menu", "PopupMenu1", "--out", c.Out}, c.StandardOutput);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
    EXPECT_EQ(run.Out, "");
  }
  // isFile is true only for a regular file, so it would turn true if a picture had taken the
  // pipe's place.
  EXPECT_FALSE(QFileInfo(fifo).isFile());
}


// The form is named in four ways: by its own path, by a path with a needless "/./", by a hard link
// and by a symbolic link. Comparing path strings finds only the first, and resolving paths still
// misses the hard link, which is a second name for the same file. The content is compared after
// each run, since a refusal that comes after the file was emptied would be too late.
TEST_F(PreviewTest, OutNamingTheFormItselfIsRefused) {
  const QString link = dir.filePath("link.txt");
  const QString symlink = dir.filePath("symlink.txt");
  ASSERT_TRUE(QFile::link(form, symlink));
  // The leading colons are needed: the local variable link hides the system function of that name.
  ASSERT_EQ(::link(form.toLocal8Bit().constData(), link.toLocal8Bit().constData()), 0);
  for (const QString& target : {form, dir.path() + "/./form.txt", link, symlink}) {
    SCOPED_TRACE(target.toStdString());
    const TRun run = Run({form, "--menu", "PopupMenu1", "--out", target});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_NE(run.Err.find("is the form description itself"), std::string::npos) << run.Err;
    QFile kept(form);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll().toStdString(), kForm);
  }
}

TEST_F(PreviewTest, MenuMayBeTheRoot) {
  // The form calls the menu Popup and the command line asks for popup, so names must match without
  // regard to case.
  const TRun run = Run({Write("menu.txt", kMenuRootForm), "--menu", "popup", "--out", out});
  ASSERT_EQ(run.ExitCode, 0) << run.Err;
  // Only Cut1 is listed: the painter inside the menu is not an item.
  EXPECT_EQ(Lines(run.Out).size(), 1u) << run.Out;
}

// The pictures of the form reader's findings: drawn, each gives the same
// picture whether new memory is left as it comes or filled with a pattern (which
// makes the program several times slower), and says nothing on standard error;
// refused, it names the line.
TEST_F(PreviewTest, PicturesAreTheSameWhateverMemoryHeld) {
  const QDir regressions(KELVMENU_SOURCE_DIR "/fuzz/regressions/form_reader");
  const QStringList inputs = regressions.entryList({"picture_*.txt"}, QDir::Files);
  // With no matching files the loop would check nothing and the test would pass.
  ASSERT_FALSE(inputs.isEmpty());
  for (const QString& input : inputs) {
    SCOPED_TRACE(input.toStdString());
    std::vector<QByteArray> pictures;
    // The GNU C library reads MALLOC_PERTURB_: 0 leaves memory as it comes, while 170 fills freed
    // blocks with that byte and new ones with its complement, 85. A picture that depends on memory
    // nobody set then differs between the two runs.
    for (const char* filler : {"0", "170"}) {
      QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
      environment.insert("MALLOC_PERTURB_", filler);
      // Removed before each run, so that the file read below can only come from this one.
      QFile::remove(out);
      const TRun run = Run({regressions.filePath(input), "--menu", "Menu", "--out", out}, {}, environment);
      if (run.ExitCode != 0) {
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_NE(run.Err.find(": Line "), std::string::npos) << run.Err;
        // A refused form has no picture to compare, so the second filler is not tried.
        break;
      }
      EXPECT_EQ(run.Err.find("warning"), std::string::npos) << run.Err;
      QFile picture(out);
      ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
      pictures.push_back(picture.readAll());
    }
    // Each picture is compared byte for byte with the first one. When the form was refused at the
    // first filler the list is empty, and front is not called.
    for (const QByteArray& picture : pictures) EXPECT_EQ(picture, pictures.front());
  }
}

}  // namespace
