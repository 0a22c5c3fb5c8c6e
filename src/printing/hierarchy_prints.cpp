/*
 * Writes two parent-to-children maps to the console as indented text: one of object cache records,
 * one of pose bone records. Each public function prints a header with the map's size, then one
 * line per parent, and hands that parent's list to a recursive printer that starts at level 1. The
 * printers go down one level per call and stop at a fixed depth. Records and maps are only read,
 * and they must stay unchanged while a print runs.
 */
#include "printing/hierarchy_prints.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "diagnostics/console.h"
#include "printing/printed_names.h"

namespace sl::printing {
namespace F = host::fields;
using host::Ref;
using scene::pare;
using scene::Vpare;

namespace {

// Shared by both printers. Raising it alone would send level 4 into their default cases, whose
// text is labelled for level 3.
constexpr int kDeepestLevel = 4;

int countOf(std::size_t n) { return static_cast<int>(n); }
std::ptrdiff_t sizeOf(std::size_t n) { return static_cast<std::ptrdiff_t>(n); }

// The low 32 bits of an address as a signed integer.
std::int32_t low32(host::addr_t address) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(address)); }

// The names a cache record prints, each in a buffer of its own.
struct RecordNames {
  // One console line shows up to three names together, so they cannot share a buffer.
  NameBuffer self, parent, baseObject;
};

const char* baseObjectName(host::addr_t base, NameBuffer& buffer) {
  const Ref<host::Base> record(base);
  // A zero base is not read through; an empty object reference is passed on instead, and
  // printedName supplies the text for it.
  return printedName(record ? Ref<host::Object>(record.get(F::Base::object)) : Ref<host::Object>(), buffer);
}

void printCacheLevel(const Vpare& records, int level) {
  for (const pare& r : records) {
    RecordNames n;
    const char* self = printedName(Ref<host::Object>(r.oSelf), n.self);
    const char* base = nullptr;
    // The last level prints its link as a number but does not follow it, so the recursion ends
    // here even if the records form a loop.
    if (level == kDeepestLevel) {
      base = baseObjectName(r.base, n.baseObject);
      consolef("      -----里面的 pare第四层.oSelf= (%s) · pare第四层.base= (%s) · pare第四层.ΨVpare= %d\n", self, base,
               low32(r.ΨVpare));
      continue;
    }
    const char* parent = printedName(Ref<host::Object>(r.oP), n.parent);
    base = baseObjectName(r.base, n.baseObject);
    // For printing only; the list is reached through the full address below. An address of
    // 0x180000000 shows as -2147483648, and 0x200000000 shows as 0 although it is not null.
    const int link = low32(r.ΨVpare);
    // A zero link gives neither a size line nor a descent. An empty list still prints its size of
    // 0, and the call for the next level then has nothing to print.
    const Vpare* below = r.ΨVpare != 0 ? scene::vpareAt(r.ΨVpare) : nullptr;
    const std::ptrdiff_t belowSize = below != nullptr ? sizeOf(below->size()) : 0;
    switch (level) {
      case 1:
        consolef("  --pare第一层.oSelf= (%s) · pare第一层.oP= [%s] · pare第一层.base= (%s) · pare第一层.ΨVpare= %d\n",
                 self, parent, base, link);
        if (below != nullptr) consolef("  --pare第一层.ΨVpare->size()= %zd\n", belowSize);
        break;
      case 2:
        consolef("   ---里面的,pare第二层.oSelf= (%s) · pare第二层.oP= [%s] · pare第二层.base= (%s) ·pare.ΨVpare= %d\n",
                 self, parent, base, link);
        if (below != nullptr) consolef("   ---pare第二层.ΨVpare->size()= %zd\n", belowSize);
        break;
      default:
        consolef("    ----里面的 pare第三层.oSelf= (%s) · pare第三层.oP= [%s] · pare第三层.base= (%s) · pare第三层.ΨVpare= %d\n",
                 self, parent, base, link);
        if (below != nullptr) consolef("     ----pare第三层.ΨVpare->size()= %zd\n", belowSize);
        break;
    }
    if (below != nullptr) printCacheLevel(*below, level + 1);
  }
}

// The name of a record's pose channel, read within its field.
const char* poseName(const PoseBoneRecord* record, char (&buffer)[kTextUnits]) {
  if (record == nullptr || record->self == 0) return kNullText;
  constexpr std::size_t kNameBytes = sizeof(decltype(F::bPoseChannel::name)::type);
  // The extra zeroed byte ends the text even when the name fills its whole field, so the
  // conversion cannot read past the copy.
  char name[kNameBytes + 1] = {};
  std::memcpy(name, Ref<host::bPoseChannel>(record->self).ptr(F::bPoseChannel::name), kNameBytes);
  const char* converted = s巜charU(name, buffer);
  return converted != nullptr ? converted : kNullText;
}

void printPoseLevel(const std::vector<const PoseBoneRecord*>& records, int level) {
  for (const PoseBoneRecord* r : records) {
    NameBuffer selfBuffer, parentBuffer;
    const char* self = poseName(r, selfBuffer);
    // A null entry in the list is still printed, with the null text as its name and 0 children.
    const std::size_t children = r != nullptr ? r->children.size() : 0;
    if (level == kDeepestLevel) {
      consolef("      -----里面的 Ψpare第四层.self= %s · Ψpare第四层.VΨpb子.size()= %zd\n", self, sizeOf(children));
      continue;
    }
    const char* parent = poseName(r != nullptr ? r->parent : nullptr, parentBuffer);
    const int count = countOf(children);
    switch (level) {
      case 1:
        consolef("  --Ψpare第一层->self= %s · Ψpare第一层->ΨP= %s · Ψpare第一层->VΨpb子.size()= %d\n", self, parent,
                 count);
        if (children != 0) consolef("  --Ψpare第一层->VΨpb子.size()->size()= %d\n", count);
        break;
      case 2:
        consolef("   ---里面的,Ψpare第二层->self= %s · Ψpare第二层->ΨP= %s · Ψpare第二层.VΨpb子.size()= %d\n", self,
                 parent, count);
        if (children != 0) consolef("   ---Ψpare第二层->VΨpb子.size()= %d\n", count);
        break;
      default:
        consolef("    ----里面的 Ψpare第三层->self= %s · Ψpare第三层->ΨP= %s ·  Ψpare第三层->VΨpb子.size()= %d\n", self,
                 parent, count);
        if (children != 0) consolef("     ----Ψpare第三层->VΨpb子.size()= %d\n", count);
        break;
    }
    // A child count above 0 also proves that r is not null, so it can be followed. From level 3
    // this call reaches level 4, which prints child counts and goes no deeper.
    if (children != 0) printPoseLevel(r->children, level + 1);
  }
}

}  // namespace

void printHierarchyCache(const std::unordered_map<host::addr_t, Vpare>& children) {
  consolef("---------PTMoVpareBaseG------------%d--------------------\n", countOf(children.size()));
  // The map is unordered, so the parents come out in no fixed order; only the records inside one
  // list keep theirs.
  for (const auto& [parent, records] : children) {
    NameBuffer name;
    consolef("o父= %s · IT.second.size()= %d\n", printedName(Ref<host::Object>(parent), name), countOf(records.size()));
    printCacheLevel(records, 1);
  }
}

void printPoseBoneMap(const PoseBoneMap& map) {
  consolef("---------PTMoVparePbG------------%d--------------------\n", countOf(map.size()));
  for (const auto& [key, records] : map) {
    NameBuffer name;
    // The key is itself a bone record, named by the same rules as its children, so a null key
    // prints the null text.
    consolef("Ψpera父= %s · IT.second.size()= %d\n", poseName(key, name), countOf(records.size()));
    printPoseLevel(records, 1);
  }
}

}  // namespace sl::printing
