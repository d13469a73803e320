// Menus and menu bars of any content under the kelvmenu style, measured,
// painted, changed and painted again.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzMain.h"
#include "fuzz/StyleMenusCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzmain::StartApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  fuzzmain::Require(fuzzcheck::CheckStyledMenus(std::string_view(reinterpret_cast<const char*>(Data), Size)));
  return 0;
}
