// What the scene exports share: the cache they hand on, the record kinds
// they take, and the conditions their null-argument reports name.
#pragma once

#include "exports/scene_state_instance.h"
#include "host/records.h"

namespace sl::scene::exports {

using Context = host::Ref<host::bContext>;
using Scene = host::Ref<host::Scene>;

inline constexpr char kNoContext[] = "C 二二 Ψ0";
inline constexpr char kNoObject[] = "o 二二 Ψ0";
inline constexpr char kNoScene[] = "scene 二二 Ψ0";
inline constexpr char kNoSlot[] = "slot 二二 Ψ0";

}  // namespace sl::scene::exports
