// A form's menus driven through the menu host while their handlers add, free
// and re-parent items.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzMain.h"
#include "fuzz/MenuHostCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzmain::StartApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  fuzzmain::Require(fuzzcheck::CheckMenuHost(std::string_view(reinterpret_cast<const char*>(Data), Size)));
  return 0;
}
