// Creating, selecting, querying and dropping the hair of particle systems.
#pragma once

#include "hair/strands.h"

namespace sl::hair {

// Binds the system's change flags once, from the holder's settings.
void bindSystemState(host::Ref<host::Object> holder, host::Ref<host::ParticleSystem> system);
// Loads the system's hair into its entry, which becomes current.
卍头发& loadHair(host::Ref<host::ParticleSystem> system);
// Whether the current hair is missing or has no parents.
bool currentHairEmpty();
// totpart, or with children the loaded child count (-2 when none loaded).
int hairCount(host::Ref<host::ParticleSystem> system, bool withChildren);

}  // namespace sl::hair
