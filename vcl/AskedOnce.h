#pragma once
// Which keys were asked for before, for a cache that keeps only what it is
// asked for a second time: a paint that draws far more distinct things than
// the cache holds, each once (a menu of thousands of items), then passes
// through without filling the cache with what is never asked for again and
// pushing out what is. Keys are remembered by their hash in a table of fixed
// size, a newer key taking the place of an older one of the same slot; a key
// so forgotten is asked for once more before it is kept.

#include <array>
#include <cstddef>

template <size_t Slots>
class TAskedOnce {
  static_assert(Slots > 0 && (Slots & (Slots - 1)) == 0, "the slots are found by the hash's low bits");

 public:
  // Whether the key of hash Hash was asked for before; it is remembered as asked either way.
  bool AskedBefore(size_t Hash) {
    size_t& slot = slots_[Hash & (Slots - 1)];
    const bool before = slot == Hash;
    slot = Hash;
    return before;
  }

  void Clear() { slots_.fill(0); }

 private:
  std::array<size_t, Slots> slots_{};
};
