// Sizing a per-hair sequence: fewer than one element is reported and leaves
// the sequence empty.
#pragma once

#include <cstddef>
#include <vector>

#include "diagnostics/console.h"
#include "hair/state/flag_sequence.h"
#include "hair/state/list_table.h"

namespace sl::hair {

template <class T>
void resizeChecked(std::vector<T>& v, int n) {
  if (n < 1) {
    consolef("★★Resize  无 V  iSize ＜ 1, iSize=%d", n);
    v.clear();
    return;
  }
  v.resize(static_cast<std::size_t>(n));
}

inline void resizeChecked(卍Bool& flags, int n) {
  if (n < 1) consolef("★★Resize  无 V  iSize ＜ 1, iSize=%d", n);
  flags.resize(n);
}

// The same for sequences of sequences.
template <class T>
void resizeChecked(std::vector<std::vector<T>>& v, int n) {
  if (n < 1) {
    consolef("★★Resize  无 VV iSize ＜ 1, iSize=%d", n);
    v.clear();
    return;
  }
  v.resize(static_cast<std::size_t>(n));
}

// Empties a table whose n lists are appended next; fewer than one is
// reported as for a sequence of sequences.
template <class T>
void restartChecked(ListTable<T>& table, int n) {
  if (n < 1) consolef("★★Resize  无 VV iSize ＜ 1, iSize=%d", n);
  table.clear();
  if (n > 0) table.reserve(static_cast<std::size_t>(n), 0);
}

}  // namespace sl::hair
