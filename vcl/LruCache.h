#pragma once
// A map of bounded size, for the caches that spare repeated work on what
// menus draw over and over.

#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>

// What an entry costs by default: one of the capacity's entries.
struct TOneEntry {
  template <class Key, class Value>
  size_t operator()(const Key&, const Value&) const {
    return 1;
  }
};

// A map of bounded size: the least recently used entries go when a new one
// would exceed the capacity. Each entry takes what Cost says of it (one, or
// its bytes for a cache sized by bytes), fixed when it is kept; the entry
// just kept stays even when it alone exceeds the capacity.
template <class Key, class Value, class Hash, class Cost = TOneEntry>
class TLruCache {
 public:
  explicit TLruCache(size_t Capacity, Cost CostOf = {}) : capacity_(Capacity), cost_of_(CostOf) {}

  // The value of Key, made by Make() when it is not kept. The reference holds
  // only until the next Find or Keep, which may evict it: a value that must
  // outlive other lookups is one that shares what it holds (a shared_ptr),
  // copied out.
  template <class Make>
  Value& Find(const Key& key, Make make) {
    if (Value* kept = Found(key)) return *kept;
    return Keep(key, make());
  }

  // The value kept for Key, now the most recently used; null when none is
  // kept. The pointer holds as Find's reference does.
  Value* Found(const Key& key) {
    const auto found = index_.find(key);
    if (found == index_.end()) return nullptr;
    entries_.splice(entries_.begin(), entries_, found->second);
    return &found->second->Kept;
  }

  // Keeps Value for Key, which is not kept yet, evicting the least recently
  // used entries beyond the capacity.
  Value& Keep(const Key& key, Value value) {
    entries_.emplace_front(key, std::move(value));
    try {
      index_.emplace(key, entries_.begin());
    } catch (...) {
      entries_.pop_front();
      throw;
    }
    const size_t cost = cost_of_(entries_.front().Of, entries_.front().Kept);
    entries_.front().Costs = cost;
    used_ += cost;
    while (used_ > capacity_ && entries_.size() > 1) {
      used_ -= entries_.back().Costs;
      index_.erase(entries_.back().Of);
      entries_.pop_back();
    }
    return entries_.front().Kept;
  }

  void Clear() {
    index_.clear();
    entries_.clear();
    used_ = 0;
  }

 private:
  struct TEntry {
    TEntry(const Key& K, Value V) : Of(K), Kept(std::move(V)) {}
    Key Of;
    Value Kept;
    size_t Costs = 0;
  };
  using TEntries = std::list<TEntry>;
  size_t capacity_;
  Cost cost_of_;
  size_t used_ = 0;  // what the entries kept cost together
  TEntries entries_;  // the most recently used first
  std::unordered_map<Key, typename TEntries::iterator, Hash> index_;
};
