// Measuring and painting a menu item whose settings, attributes, image lists,
// handlers and rectangle all come from the input.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzMain.h"
#include "fuzz/PaintCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzmain::StartApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  fuzzmain::Require(fuzzcheck::CheckMeasureAndPaint(std::string_view(reinterpret_cast<const char*>(Data), Size)));
  return 0;
}
