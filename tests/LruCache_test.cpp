// A cache sized by what its entries cost keeps the most recently used entries
// that fit, and always the one just made.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/LruCache.h"

namespace {

// An entry costs as many units as its text has characters.
struct TTextCost {
  size_t operator()(int, const std::string& text) const { return text.size(); }
};

using TTextCache = TLruCache<int, std::string, std::hash<int>, TTextCost>;

struct TStep {
  int Key;
  const char* Text;  // what the entry is made of when it is not kept
};

struct TCase {
  const char* Name;
  size_t Capacity;
  std::vector<TStep> Steps;
  std::vector<int> Kept;  // keys found without being made again, afterwards
  std::vector<int> Gone;
};

bool Kept(TTextCache& cache, int key) {
  bool made = false;
  cache.Find(key, [&] {
    made = true;
    return std::string();
  });
  return !made;
}

TEST(LruCache, KeepsTheMostRecentlyUsedEntriesThatFitTheirCost) {
  const TCase cases[] = {
      {"all fit", 10, {{1, "abc"}, {2, "def"}, {3, "ghij"}}, {1, 2, 3}, {}},
      {"the oldest go until the new one fits", 10, {{1, "abc"}, {2, "def"}, {3, "ghij"}, {4, "klmno"}}, {3, 4}, {1, 2}},
      {"an entry found again is kept before older ones",
       10,
       {{1, "abc"}, {2, "def"}, {3, "ghij"}, {1, ""}, {4, "kl"}},
       {1, 3, 4},
       {2}},
      {"an entry alone beyond the capacity stays, alone", 4, {{1, "ab"}, {2, "cd"}, {3, "efghijk"}}, {3}, {1, 2}},
      {"cheap entries fill what a dear one left", 6, {{1, "abcdef"}, {2, "a"}, {3, "b"}, {4, "c"}}, {2, 3, 4}, {1}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTextCache cache(c.Capacity);
    for (const TStep& step : c.Steps) cache.Find(step.Key, [&] { return std::string(step.Text); });
    // The kept first: finding them keeps them all, while a gone key is made again.
    for (int key : c.Kept) EXPECT_TRUE(Kept(cache, key)) << key;
    for (int key : c.Gone) EXPECT_FALSE(Kept(cache, key)) << key;
  }
}

TEST(LruCache, TheValueMadeLastIsTheOneReturnedEvenWhenItPushesOutAllOthers) {
  TTextCache cache(3);
  cache.Find(1, [] { return std::string("ab"); });
  EXPECT_EQ(cache.Find(2, [] { return std::string("cdefgh"); }), "cdefgh");
  EXPECT_EQ(cache.Find(2, [] { return std::string("made again"); }), "cdefgh");
}

TEST(LruCache, EmptiedItHasItsWholeCapacityAgain) {
  TTextCache cache(6);
  cache.Find(1, [] { return std::string("abcdef"); });
  cache.Clear();
  cache.Find(2, [] { return std::string("abc"); });
  cache.Find(3, [] { return std::string("def"); });
  EXPECT_TRUE(Kept(cache, 2));
  EXPECT_TRUE(Kept(cache, 3));
}

}  // namespace
