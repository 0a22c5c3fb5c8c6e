// Creating, selecting, querying and dropping the hair of particle systems.
#pragma once

#include "hair/state/settings_group.h"
#include "hair/strands/strands.h"

namespace sl::runtime {
class WorkerPool;
}

namespace sl::hair {

struct HairState;

// Binds the system's change flags once, from its settings.
void bindSystemState(HairState& s, const SettingsGroup& settings, const HairSource& system);
// Loads the system's hair into its entry, which becomes current; with a
// pool on its threads.
卍头发& loadHair(HairState& s, const HairSource& system, runtime::WorkerPool* pool = nullptr);
// Whether the current hair is missing or has no parents.
bool currentHairEmpty(const HairState& s);
// totpart, or with children the loaded child count (-2 when none loaded).
int hairCount(const HairState& s, const HairSource& system, bool withChildren);

// The hairs the system holds for a build: its children (totchild) when the
// build takes them, else its particles (totpart); none without a system.
int hairsHeld(const HairSource& system, bool withChildren);
// A hair count ("ip毛发数") held to the hairs there are, with a console line
// when it asks for more: every per-hair list is sized from it.
int clampedHairCount(int requested, int held);

}  // namespace sl::hair
