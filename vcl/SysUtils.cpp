/*
 * Byte-wise text helpers that know only ASCII, whatever the locale. SameText, LowerCase and the
 * hexadecimal digits all fold case through LowerAscii, so they agree, and bytes outside A to Z
 * pass unchanged. StrToIntDef takes off blanks and the sign, lets HexPrefixLength choose between
 * ParseHex and ParseDecimal, then applies the sign itself. A parser that fails may leave its
 * output half built, so the value is read only after it returns true.
 */
#include "vcl/SysUtils.h"

#include <algorithm>
#include <cstdint>
#include <limits>

std::string Format(std::string_view format, std::initializer_list<std::string> args) {
  std::string result;
  auto next = args.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    const bool placeholder = format[i] == '%' && i + 1 < format.size();
    if (placeholder && format[i + 1] == '%') {
      result += '%';
      // Once the texts run out, a placeholder is copied as it stands: "%d%% of %s" with only "5"
      // gives "5% of %s".
      ++i;
    } else if (placeholder && (format[i + 1] == 's' || format[i + 1] == 'd') && next != args.end()) {
      result += *next++;
      ++i;
    } else {
      result += format[i];
    }
  }
  return result;
}

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

int HexDigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  const char lower = LowerAscii(c);
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}

// Length of the hexadecimal prefix at the start of text, or 0 when there is none.
size_t HexPrefixLength(std::string_view text) {
  if (text.empty()) return 0;
  if (text[0] == '$' || text[0] == 'x' || text[0] == 'X') return 1;
  // A plain leading zero is no prefix, so "010" is read as decimal ten.
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return 2;
  return 0;
}

constexpr int kMaxHexDigits = 8;
// One more than the largest int, because the magnitude is read before its sign is applied and
// -2147483648 must get through.
constexpr int64_t kLargestMagnitude = int64_t{std::numeric_limits<int32_t>::max()} + 1;

// Hexadecimal digits to the end of the text, as a 32-bit pattern; false when the
// text is empty, holds another character or has more than eight significant digits.
bool ParseHex(std::string_view digits, uint32_t& value) {
  if (digits.empty()) return false;
  value = 0;
  int significant = 0;
  for (char c : digits) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return false;
    // Leading zeros don't count: "$000000001F" has two significant digits and gives 31.
    if (significant > 0 || digit != 0) ++significant;
    if (significant > kMaxHexDigits) return false;
    value = value << 4 | static_cast<uint32_t>(digit);
  }
  return true;
}

// Decimal digits to the end of the text, as a magnitude up to 2^31; false otherwise.
bool ParseDecimal(std::string_view digits, int64_t& magnitude) {
  if (digits.empty()) return false;
  magnitude = 0;
  for (char c : digits) {
    if (!IsDigit(c)) return false;
    magnitude = magnitude * 10 + (c - '0');
    // Testing after each digit keeps the magnitude at 2^31 or less before the next multiplication,
    // so 64 bits can't overflow however long the text is.
    if (magnitude > kLargestMagnitude) return false;
  }
  return true;
}

}  // namespace

bool SameText(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters of b as a has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::string LowerCase(std::string_view S) {
  std::string lower(S);
  std::ranges::transform(lower, lower.begin(), LowerAscii);
  return lower;
}

bool IsValidIdent(std::string_view ident) {
  if (ident.empty() || !IsLetter(ident[0])) return false;
  return std::all_of(ident.begin() + 1, ident.end(), [](char c) { return IsLetter(c) || IsDigit(c); });
}

int StrToIntDef(std::string_view S, int Default) {
  const size_t start = S.find_first_not_of(' ');
  if (start == std::string_view::npos) return Default;
  std::string_view text = S.substr(start);
  const bool negative = text[0] == '-';
  // A sign with nothing after it leaves an empty text, which ParseDecimal refuses.
  if (text[0] == '-' || text[0] == '+') text.remove_prefix(1);

  if (const size_t prefix = HexPrefixLength(text)) {
    uint32_t pattern = 0;
    if (!ParseHex(text.substr(prefix), pattern)) return Default;
    // Negating as unsigned wraps instead of overflowing: "-$1" becomes FFFFFFFF, which is -1, the
    // same as "$FFFFFFFF".
    return static_cast<int32_t>(negative ? 0u - pattern : pattern);
  }
  int64_t magnitude = 0;
  if (!ParseDecimal(text, magnitude)) return Default;
  const int64_t value = negative ? -magnitude : magnitude;
  // Only +2^31 is caught here; the same magnitude with a minus sign fits.
  if (value > std::numeric_limits<int32_t>::max()) return Default;
  return static_cast<int>(value);
}
