// Depth-first walks over a Vpare and the Vpares its records link to through
// ΨVpare, without recursion, each Vpare at most once per walk.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "scene/hierarchy_cache.h"
#include "scene/scene_lists.h"

namespace sl::scene {

// visit(record) runs on every record, each before the records below it, and
// returns false to end the walk; descend(record, below) says whether the
// walk goes into the Vpare the record links to.
template <class Visit, class Descend>
void walkRecords(const Vpare& top, const char* walkU8, Visit&& visit, Descend&& descend) {
  VisitOnce visited(walkU8);
  visited.enter(addressOf(top));
  std::vector<std::pair<const Vpare*, std::size_t>> stack{{&top, 0}};
  while (!stack.empty()) {
    auto& [records, next] = stack.back();
    if (next == records->size()) {
      stack.pop_back();
      continue;
    }
    const pare record = (*records)[next++];
    if (!visit(record)) return;
    if (record.ΨVpare == 0) continue;
    const Vpare& below = *vpareAt(record.ΨVpare);
    if (descend(record, below) && visited.enter(record.ΨVpare)) stack.push_back({&below, 0});
  }
}

}  // namespace sl::scene
