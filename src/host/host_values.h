// Values of host enumerations the library tests and writes.
#pragma once

#include <cstdint>

namespace sl::host {

// Object.type
inline constexpr std::int16_t kObjectMesh = 1;
inline constexpr std::int16_t kObjectCurve = 2;
inline constexpr std::int16_t kObjectArmature = 25;
// ScrArea.spacetype
inline constexpr char kSpaceView3D = 1;
inline constexpr char kSpaceNode = 16;
// ARegion.regiontype
inline constexpr std::int16_t kRegionWindow = 0;
// IDProperty.type
enum class IdPropType : char { String = 0, Int = 1, Float = 2, Group = 6 };

}  // namespace sl::host
