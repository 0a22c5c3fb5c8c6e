// A per-particle-system table: entries keyed by the system's address, made
// empty on first use, and a current entry through which the next steps of a
// build reach the system's working data.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "diagnostics/console.h"

namespace sl::hair {

template <class Entry>
class SystemTable {
 public:
  // The system's entry, made if needed; it becomes the current one.
  Entry& use(std::uint64_t system) {
    current_ = &entries_[system];
    return *current_;
  }

  // As use(), and whether the entry was made by this call.
  Entry& use(std::uint64_t system, bool& created) {
    const auto [it, made] = entries_.try_emplace(system);
    created = made;
    current_ = &it->second;
    return *current_;
  }

  Entry* find(std::uint64_t system) {
    const auto it = entries_.find(system);
    return it != entries_.end() ? &it->second : nullptr;
  }

  // Makes the system's entry current (none when it has none) and empties it
  // with clearEntry; a table without any entry only says so.
  template <class Clear>
  void resetFor(std::uint64_t system, Clear&& clearEntry) {
    if (entries_.empty()) {
      consolef("★ 罒Map Mt.empty()= %d\n", 1);
      return;
    }
    current_ = find(system);
    if (current_ != nullptr) clearEntry(*current_);
  }

  // Drops every entry; the table starts again at its initial size.
  void drop() {
    entries_ = {};
    current_ = nullptr;
  }

  // Drops the system's entry; the table has no current entry after it when
  // that entry was the current one. Gives whether there was one.
  bool erase(std::uint64_t system) {
    const auto it = entries_.find(system);
    if (it == entries_.end()) return false;
    if (current_ == &it->second) current_ = nullptr;
    entries_.erase(it);
    return true;
  }

  bool empty() const { return entries_.empty(); }

  // The entry the last use() or resetFor() selected, or none.
  Entry* current() { return current_; }
  const Entry* current() const { return current_; }
  // Leaves the table without a current entry, so that the next steps of a
  // build find none for the system.
  void clearCurrent() { current_ = nullptr; }

 private:
  std::unordered_map<std::uint64_t, Entry> entries_;
  Entry* current_ = nullptr;
};

}  // namespace sl::hair
