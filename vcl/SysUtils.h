#pragma once
// The library's exceptions and messages, text helpers, and integers: saturating
// 32-bit sums and conversion from text with a fallback.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
  std::string Message() const { return what(); }
};

// Raised by Assign when the source cannot be copied into the destination.
class EConvertError : public Exception { using Exception::Exception; };
// Raised by a checked cast to a class the object does not belong to.
class EInvalidCast : public Exception { using Exception::Exception; };
// Raised for an index outside a list or collection.
class EListError : public Exception { using Exception::Exception; };
// Raised for a bad component name or a bad operation on a component.
class EComponentError : public Exception { using Exception::Exception; };
// Raised for an operation that is not allowed in the object's state.
class EInvalidOperation : public Exception { using Exception::Exception; };
// Raised for a value outside the range of its type (an enumeration value that does not exist).
class ERangeError : public Exception { using Exception::Exception; };
// Raised for a form description that cannot be read; the message begins with "Line <n>: ".
class EReadError : public Exception { using Exception::Exception; };

inline constexpr const char* SAssignError = "Cannot assign a %s to a %s";
inline constexpr const char* SListIndexError = "List index out of bounds (%d)";
inline constexpr const char* SInvalidCast = "Invalid class typecast";
inline constexpr const char* SInvalidName = "'%s' is not a valid component name";
inline constexpr const char* SDuplicateName = "A component named %s already exists";
inline constexpr const char* SOutOfRange = "%d is not a value of %s";

// Replaces each %s and %d of format, in order, with the given texts.
std::string Format(std::string_view format, std::initializer_list<std::string> args);

// Value within the signed 32-bit range: a sum formed in 64 bits saturates
// there instead of wrapping round to the opposite sign.
inline int Saturate32(int64_t Value) {
  return static_cast<int>(
      std::clamp<int64_t>(Value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Compares two texts ignoring the case of ASCII letters.
bool SameText(std::string_view a, std::string_view b);
// S with its ASCII letters in lower case: texts that are the SameText have the same LowerCase.
std::string LowerCase(std::string_view S);
// True for a letter or underscore followed by letters, digits and underscores.
bool IsValidIdent(std::string_view ident);

// Converts S to a signed 32-bit integer, or returns Default when S is not exactly
// an integer: leading blanks, an optional sign, then decimal digits in range, or
// hexadecimal digits after "$", "x", "X", "0x" or "0X" (at most eight significant
// digits, taken as a 32-bit pattern), running to the end of the text.
int StrToIntDef(std::string_view S, int Default);
