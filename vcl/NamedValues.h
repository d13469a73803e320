#pragma once
// Tables of the identifiers a form description writes for integer values of
// one kind (colour names, character set names), looked up both ways.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vcl/FormText.h"
#include "vcl/SysUtils.h"

struct TNamedValue {
  const char* Name;
  int Value;
};

template <size_t N>
std::optional<std::string> NameOf(const TNamedValue (&table)[N], int value) {
  for (const TNamedValue& entry : table)
    if (entry.Value == value) return entry.Name;
  return std::nullopt;
}

template <size_t N>
std::optional<int> ValueOf(const TNamedValue (&table)[N], std::string_view name) {
  for (const TNamedValue& entry : table)
    if (SameText(entry.Name, name)) return entry.Value;
  return std::nullopt;
}

// The names a kind's values are written with in form descriptions. True, so
// that a unit registers its names as it initialises a constant.
template <size_t N>
bool RegisterNames(TPropKind kind, const TNamedValue (&table)[N]) {
  RegisterIdentToInt(
      kind,
      [&table](std::string_view ident, int64_t& value) {
        const std::optional<int> named = ValueOf(table, ident);
        if (named) value = *named;
        return named.has_value();
      },
      [&table](int64_t value, std::string& ident) {
        if (value < INT32_MIN || value > INT32_MAX) return false;
        const std::optional<std::string> name = NameOf(table, static_cast<int>(value));
        if (name) ident = *name;
        return name.has_value();
      });
  return true;
}
