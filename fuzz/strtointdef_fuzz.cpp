// StrToIntDef on arbitrary text, checked against a plainly written conversion.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzMain.h"
#include "fuzz/StrToIntCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  fuzzmain::Require(fuzzcheck::CheckStrToIntDef(std::string_view(reinterpret_cast<const char*>(Data), Size)));
  return 0;
}
