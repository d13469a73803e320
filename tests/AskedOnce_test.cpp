// A cache that keeps only what it is asked for a second time learns from this
// table which keys were asked for before.

#include <gtest/gtest.h>

#include <vector>

#include "vcl/AskedOnce.h"

namespace {

struct TCase {
  const char* Name;
  std::vector<size_t> Asked;  // hashes asked for in turn
  bool LastAskedBefore;       // what the last ask answers
};

TEST(AskedOnce, TellsAKeyAskedForBeforeWhileNoOtherTookItsSlot) {
  constexpr size_t kSlots = 8;
  const TCase cases[] = {
      {"asked first", {5}, false},
      {"asked again", {5, 5}, true},
      {"asked again after keys of other slots", {5, 6, 7, 4 + kSlots, 5}, true},
      {"asked again after a key of its slot took it", {5, 5 + kSlots, 5}, false},
      {"asked a third time", {5, 5, 5}, true},
      {"a key of the slot of one asked before", {5, 5 + kSlots}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TAskedOnce<kSlots> asked;
    bool before = false;
    for (size_t hash : c.Asked) before = asked.AskedBefore(hash);
    EXPECT_EQ(before, c.LastAskedBefore);
  }
}

TEST(AskedOnce, ClearedItKnowsNoKey) {
  TAskedOnce<8> asked;
  asked.AskedBefore(3);
  asked.Clear();
  EXPECT_FALSE(asked.AskedBefore(3));
  EXPECT_TRUE(asked.AskedBefore(3));
}

}  // namespace
