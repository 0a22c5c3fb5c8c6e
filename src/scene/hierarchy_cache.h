// The hierarchy cache: who is whose child in the scenes of the open file,
// and which base each object has in each scene. It holds host addresses only
// and owns no host record; it goes stale when the host changes objects
// behind its back, and the checking operations notice and rebuild.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "host/records.h"

namespace sl::scene {

using host::addr_t;
using host::Ref;

// One child record, four 64-bit words in this order: the add-on reads the
// records VoPushChild hands over by this layout.
struct pare {
  addr_t oSelf;   // the child Object
  addr_t oP;      // its parent when the record was made
  addr_t base;    // its Base in the scene the record was made for, or 0
  addr_t ΨVpare;  // the child's own Vpare once linked downward, or 0
};
static_assert(sizeof(pare) == 32 && alignof(pare) == 8);

using Vpare = std::vector<pare>;

// Object -> Base of one scene; a 0 base means looked up and not found.
using SceneBases = std::unordered_map<addr_t, addr_t>;

struct HierarchyCache {
  // Parent Object -> its children. Entries live in the map's own nodes, so a
  // Vpare keeps its address while its entry exists: records refer to it
  // through ΨVpare.
  std::unordered_map<addr_t, Vpare> Mo父VpareG;
  // Scene -> its objects' bases.
  std::unordered_map<addr_t, SceneBases> Mo物baceG;
};

// The entry of a parent, or null when it has none.
inline Vpare* childrenOf(HierarchyCache& cache, addr_t parent) {
  const auto it = cache.Mo父VpareG.find(parent);
  return it == cache.Mo父VpareG.end() ? nullptr : &it->second;
}

inline addr_t addressOf(const Vpare& v) { return reinterpret_cast<addr_t>(&v); }
inline Vpare* vpareAt(addr_t address) { return reinterpret_cast<Vpare*>(address); }

}  // namespace sl::scene
