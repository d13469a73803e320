/*
 * Checks the text helpers on fixed inputs: integer conversion with a fallback, placeholder
 * formatting, comparison without regard to case, and identifier syntax. The tests share no state
 * and can run in any order. Conversion is driven by a table whose failures print the input text,
 * while the others state their expectations one by one.
 */
#include "vcl/SysUtils.h"

#include <gtest/gtest.h>

namespace {

// Differs from every number the table expects from a successful conversion, so a fallback cannot
// be mistaken for one.
constexpr int kFallback = 12345;

struct TConversionCase {
  const char* Text;
  int Expected;
};

TEST(StrToIntDef, ConvertsExactlyOrFallsBack) {
  // Hexadecimal text may fill all 32 bits and is read as signed, so $FFFFFFFF gives -1, while
  // decimal 2147483648 falls back. Leading zeros do not count towards the width. The lowest int is
  // written as -2147483647 - 1 because 2147483648 does not fit an int.
  const TConversionCase cases[] = {
      {"", kFallback},
      {" ", kFallback},
      {"+", kFallback},
      {"-", kFallback},
      {"$", kFallback},
      {"0x", kFallback},
      {"x", kFallback},
      {"7", 7},
      {" 7", 7},
      {"   -7", -7},
      {"7 ", kFallback},
      {"\t7", kFallback},
      {"- 7", kFallback},
      {"+7", 7},
      {"007", 7},
      {"$10", 16},
      {"x10", 16},
      {"X10", 16},
      {"0x10", 16},
      {"0X1f", 31},
      {"$aBcD", 0xABCD},
      {"-3", -3},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", kFallback},
      {"-2147483649", kFallback},
      {"99999999999999999999999", kFallback},
      {"$FFFFFFFF", -1},
      {"$80000000", -2147483647 - 1},
      {"-$1", -1},
      {"-$80000000", -2147483647 - 1},
      {"$100000000", kFallback},
      {"$000000001", 1},
      {"$0000000000000000FF", 255},
      {"$G", kFallback},
      {"$-1", kFallback},
      {"0x-1", kFallback},
      {"1e3", kFallback},
      {"12abc", kFallback},
      {"abc", kFallback},
      {"1.5", kFallback},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToIntDef(c.Text, kFallback), c.Expected) << "text \"" << c.Text << "\"";
}

// A placeholder without an argument stays as it is.
TEST(Format, ReplacesPlaceholdersInOrder) {
  EXPECT_EQ(Format(SAssignError, {"nil", "TFont"}), "Cannot assign a nil to a TFont");
  EXPECT_EQ(Format(SListIndexError, {"-1"}), "List index out of bounds (-1)");
  EXPECT_EQ(Format("100%% of %s", {"x"}), "100% of x");
  EXPECT_EQ(Format("%s and %s", {"one"}), "one and %s");
}

TEST(SameText, IgnoresAsciiCaseOnly) {
  EXPECT_TRUE(SameText("ImageList1", "IMAGELIST1"));
  EXPECT_FALSE(SameText("ImageList1", "ImageList"));
  EXPECT_FALSE(SameText("a_", "a-"));
}

TEST(IsValidIdent, AcceptsPascalIdentifiers) {
  EXPECT_TRUE(IsValidIdent("_Form1"));
  EXPECT_TRUE(IsValidIdent("a"));
  EXPECT_FALSE(IsValidIdent(""));
  EXPECT_FALSE(IsValidIdent("1Form"));
  EXPECT_FALSE(IsValidIdent("Form 1"));
  EXPECT_FALSE(IsValidIdent("Form.1"));
}

}  // namespace
