#pragma once
// A map of bounded size, for the caches that spare repeated work on what
// menus draw over and over.

#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>

// A map of bounded size: the least recently used entry goes when a new one
// would exceed the capacity.
template <class Key, class Value, class Hash>
class TLruCache {
 public:
  explicit TLruCache(size_t Capacity) : capacity_(Capacity) {}

  // The value of Key, made by Make() when it is not kept. The reference holds
  // only until the next Find, which may evict it: a value that must outlive
  // other lookups is one that shares what it holds (a shared_ptr), copied out.
  template <class Make>
  Value& Find(const Key& key, Make make) {
    if (const auto found = index_.find(key); found != index_.end()) {
      entries_.splice(entries_.begin(), entries_, found->second);
      return found->second->second;
    }
    entries_.emplace_front(key, make());
    try {
      index_.emplace(key, entries_.begin());
    } catch (...) {
      entries_.pop_front();
      throw;
    }
    if (entries_.size() > capacity_) {
      index_.erase(entries_.back().first);
      entries_.pop_back();
    }
    return entries_.front().second;
  }

  void Clear() {
    index_.clear();
    entries_.clear();
  }

 private:
  using TEntries = std::list<std::pair<Key, Value>>;
  size_t capacity_;
  TEntries entries_;  // the most recently used first
  std::unordered_map<Key, typename TEntries::iterator, Hash> index_;
};
