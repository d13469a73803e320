#pragma once
// Resident memory of the test process, for the suites that check that long
// sessions keep it flat.

#include <malloc.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>

namespace residentmemory {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;  // the sanitizer's own bookkeeping makes resident memory meaningless
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

// Resident memory of this process, after the allocator has given back what it can.
inline int64_t ResidentBytes() {
  malloc_trim(0);
  std::ifstream statm("/proc/self/statm");
  int64_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

}  // namespace residentmemory
