// Particle-edit helpers that select what crowds the hair: the surplus keys of
// densely keyed hairs, and the hairs whose roots crowd another's, for the user
// to delete.
#pragma once

#include <cstdint>

#include "math/vector.h"

namespace sl::hair {

struct HairState;

// The edit data of a hair system as the selection reads and marks it: per
// hair its keys in world space, the selection of each key, the mark on its
// first key and the tag on the hair. A hair without keys or without edit
// keys has none.
class EditHairs {
 public:
  virtual ~EditHairs() = default;
  // The key of the system's entries in the per-system tables.
  virtual std::uint64_t key() const = 0;
  // The hairs the system says it holds, and those whose edit data is there.
  virtual int declaredCount() const = 0;
  virtual int count() const = 0;
  virtual int keyCount(int hair) const = 0;
  virtual float3 keyPosition(int hair, int k) const = 0;
  virtual void selectKey(int hair, int k, bool on) const = 0;
  virtual void markFirstKey(int hair, bool on) const = 0;
  virtual void tagHair(int hair) const = 0;
};

// Marks every hair's first key, then either selects all keys of the longest
// hair (wholeLongest), or, in every hair keyed at least twice as densely as
// the longest, selects the keys between every m-th one (m the integer part of
// the density ratio) so that deleting them evens out the key spacing.
void selectClosePoints(const EditHairs& hairs, bool wholeLongest);

// In particle order, every hair not yet selected picks its two nearest roots
// among the hairs not yet taken (within boxLimit on every axis when above 0),
// and those two hairs are selected. Roots are the first keys, in world space
// already, and are compared as they stand.
void selectCloseHairs(HairState& s, const EditHairs& hairs, float boxLimit);

}  // namespace sl::hair
