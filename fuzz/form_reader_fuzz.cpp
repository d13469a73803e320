// The text form reader on arbitrary bytes: a description loads (and what it
// loaded writes out and reads back to the same text) or raises the library's
// read error naming a line; nothing crashes, hangs or leaks.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FormTextCheck.h"
#include "fuzz/FuzzMain.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzmain::StartApplication();
  fuzzcheck::RegisterReadableClasses();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  fuzzmain::Require(fuzzcheck::CheckFormText(std::string_view(reinterpret_cast<const char*>(Data), Size)));
  return 0;
}
