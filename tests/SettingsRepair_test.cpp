// Reading a settings text that is partly broken: each line that reads is kept,
// each that does not is named, and the structure of the text is never guessed at.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/SettingsRepair.h"

namespace {

const std::string kHead = "object KelvMenu1: TKelvMenu\n";

TEST(SettingsRepair, KeepsWhatReadsAndNamesEachLineLeftOut) {
  struct TCase {
    const char* What;
    std::string Text;
    std::vector<std::string> Problems;
    TKelvMenuColorScheme Scheme;
    int CurvatureX;
  };
  const TCase cases[] = {
      {"whole", kHead + "  ColorScheme = csRed\n  CurvatureX = 9\nend\n", {}, csRed, 9},
      {"an unknown value before a good line", kHead + "  ColorScheme = csNoSuch\n  CurvatureX = 9\nend\n",
       {"Line 2: unknown value 'csNoSuch' of property 'ColorScheme'"}, csWindows, 9},
      {"no value, named as such", kHead + "  ColorScheme =\n  CurvatureX = 9\nend\n",
       {"Line 2: property 'ColorScheme' has no value"}, csWindows, 9},
      {"two lines, in order", kHead + "  Colour = clRed\n  ColorScheme = csGreen\n  CurvatureX = $$\nend\n",
       {"Line 2: unknown property 'Colour' of TKelvMenu", "Line 4"}, csGreen, 5},
      {"carriage returns end the lines", "object KelvMenu1: TKelvMenu\r\n  CurvatureX = x\r\n  ColorScheme = csRed\r\nend\r\n",
       {"Line 2"}, csRed, 5},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TStyleSettings settings = DefaultStyleSettings();
    std::vector<std::string> problems;
    ASSERT_TRUE(ReadKeepingWhatReads(c.Text, settings, problems)) << (problems.empty() ? "" : problems[0]);
    ASSERT_EQ(problems.size(), c.Problems.size());
    for (size_t i = 0; i < problems.size(); ++i) EXPECT_EQ(problems[i].rfind(c.Problems[i], 0), 0u) << problems[i];
    EXPECT_EQ(settings.Painter->ColorScheme(), c.Scheme);
    EXPECT_EQ(settings.Painter->CurvatureX(), c.CurvatureX);
  }
}

TEST(SettingsRepair, StructureThatDoesNotReadIsNotGuessedAt) {
  struct TCase {
    const char* What;
    std::string Text;
  };
  const TCase cases[] = {
      {"a broken first line", "object KelvMenu1 TKelvMenu\n  ColorScheme = csRed\nend\n"},
      {"no end", kHead + "  ColorScheme = csRed\n"},
      {"an object inside", kHead + "  object Button1: TButton\n  end\n  ColorScheme = csRed\nend\n"},
      {"another class", "object Form1: TForm1\nend\n"},
      {"too many broken lines", kHead + [] {
         std::string lines;
         // The <= makes kMaxRepairedLines + 1 bad lines, one past the limit.
         for (size_t i = 0; i <= kMaxRepairedLines; ++i) lines += "  NoSuch = 1\n";
         return lines;
       }() + "end\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TStyleSettings settings = DefaultStyleSettings();
    // csOlive is neither the default nor in any of the texts, so both a reset and a half-applied
    // text would show.
    settings.Painter->SetColorScheme(csOlive);
    std::vector<std::string> problems;
    EXPECT_FALSE(ReadKeepingWhatReads(c.Text, settings, problems));
    EXPECT_EQ(problems.size(), 1u);
    EXPECT_EQ(settings.Painter->ColorScheme(), csOlive) << "the settings as they were";
  }
}

}  // namespace
