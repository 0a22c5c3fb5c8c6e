// The change flags of one hair system: live addresses of nine int settings
// of the add-on, which sets and clears them; the build only reads them.
#pragma once

#include <array>
#include <cstdint>

#include "hair/state/settings_group.h"
#include "hair/state/system_table.h"

namespace sl::hair {

enum class ChangeFlag {
  hairCount,        // "bp毛发数变了"
  facePointCount,   // "bp面点数变了"
  segmentCount,     // "bp毛seg数变了"
  twisted,          // "bptwisted"
  updateWeights,    // "bp更新权"
  updateMaterial,   // "bp更新mat"
  uvChanged,        // "bpUV变了"
  scalpChanged,     // "bp换了头皮"
  otherActiveHair,  // "bp不同激活毛发"
};

struct ChangeFlags {
  std::uint64_t system = 0;
  std::array<std::int32_t*, 9> flags{};
};

// Binds the flags of the system's settings.
void bindChangeFlags(ChangeFlags& record, const SettingsGroup& settings, std::uint64_t system);

// The flag of the system current in states. A flag that is not bound, like a
// missing setting, counts as set; so does every flag without a current system.
bool changed(const SystemTable<ChangeFlags>& states, ChangeFlag flag);

}  // namespace sl::hair
