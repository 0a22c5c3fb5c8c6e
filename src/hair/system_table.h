// A per-particle-system table: entries keyed by the system's address, made
// empty on first use, and a current entry through which the next steps of a
// build reach the system's working data.
#pragma once

#include <unordered_map>

#include "diagnostics/console.h"
#include "host/records.h"

namespace sl::hair {

template <class Entry>
class SystemTable {
 public:
  // The system's entry, made if needed; it becomes the current one.
  Entry& use(host::addr_t system) {
    current = &entries_[system];
    return *current;
  }

  // As use(), and whether the entry was made by this call.
  Entry& use(host::addr_t system, bool& created) {
    const auto [it, made] = entries_.try_emplace(system);
    created = made;
    current = &it->second;
    return *current;
  }

  Entry* find(host::addr_t system) {
    const auto it = entries_.find(system);
    return it != entries_.end() ? &it->second : nullptr;
  }

  // Makes the system's entry current (none when it has none) and empties it
  // with clearEntry; a table without any entry only says so.
  template <class Clear>
  void resetFor(host::addr_t system, Clear&& clearEntry) {
    if (entries_.empty()) {
      consolef("★ 罒Map Mt.empty()= %d\n", 1);
      return;
    }
    current = find(system);
    if (current != nullptr) clearEntry(*current);
  }

  // Drops every entry; the table starts again at its initial size.
  void drop() {
    entries_ = {};
    current = nullptr;
  }

  bool empty() const { return entries_.empty(); }

  Entry* current = nullptr;

 private:
  std::unordered_map<host::addr_t, Entry> entries_;
};

}  // namespace sl::hair
