#pragma once
// StrToIntDef against a second conversion written plainly from the rules, for
// the fuzz target and for the tests that replay its inputs.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vcl/SysUtils.h"

namespace fuzzcheck {

// The value of Text, or none when Text is no integer: blanks, an optional sign,
// then decimal digits in the 32-bit range, or up to eight significant hex
// digits after "$", "x", "X", "0x" or "0X" taken as a 32-bit pattern.
inline std::optional<int32_t> PlainConversion(std::string_view Text) {
  while (!Text.empty() && Text.front() == ' ') Text.remove_prefix(1);
  bool minus = false;
  if (!Text.empty() && (Text.front() == '-' || Text.front() == '+')) {
    minus = Text.front() == '-';
    Text.remove_prefix(1);
  }
  bool hex = false;
  for (std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
    if (Text.starts_with(prefix)) {
      Text.remove_prefix(prefix.size());
      hex = true;
      break;
    }
  }
  if (Text.empty()) return std::nullopt;
  const int base = hex ? 16 : 10;
  for (char c : Text) {
    const bool digit = (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
    if (!digit) return std::nullopt;
  }
  while (Text.size() > 1 && Text.front() == '0') Text.remove_prefix(1);
  const size_t maxDigits = hex ? 8 : 10;
  if (Text.size() > maxDigits) return std::nullopt;
  uint64_t magnitude = 0;
  std::from_chars(Text.data(), Text.data() + Text.size(), magnitude, base);
  if (hex) {
    const uint32_t pattern = minus ? static_cast<uint32_t>(0 - magnitude) : static_cast<uint32_t>(magnitude);
    return static_cast<int32_t>(pattern);
  }
  const int64_t value = minus ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

// Empty when StrToIntDef agrees with the plain conversion for Text, else what differs.
inline std::string CheckStrToIntDef(std::string_view Text) {
  // Two fallbacks tell a fallback from a converted value equal to one of them.
  constexpr int kFallbackA = 1;
  constexpr int kFallbackB = INT32_MIN;
  const int a = StrToIntDef(Text, kFallbackA);
  const int b = StrToIntDef(Text, kFallbackB);
  const std::optional<int32_t> expected = PlainConversion(Text);
  if (!expected) {
    if (a == kFallbackA && b == kFallbackB) return {};
    return "converted " + std::to_string(a) + " / " + std::to_string(b) + ", expected the fallback";
  }
  if (a == *expected && b == *expected) return {};
  return "converted " + std::to_string(a) + " / " + std::to_string(b) + ", expected " + std::to_string(*expected);
}

}  // namespace fuzzcheck
