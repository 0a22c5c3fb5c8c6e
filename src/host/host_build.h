// The Blender builds whose record layouts the library serves, and the one
// that every record access reads by. The add-on names its host once per
// process (from bpy.app.version); until it does, the layouts are 2.80's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace sl::host {

// In the order of the offset columns of records.def.
enum class HostBuild : std::uint8_t { blender280, blender34, blender42, blender45, blender50 };
inline constexpr std::size_t kHostBuildCount = 5;

// The served build of a host version given as major * 100 + minor.
std::optional<HostBuild> hostBuildOfVersion(std::int32_t version);

// The version number of a served build, as the add-on gives it.
std::int32_t versionOfHostBuild(HostBuild build);

// "Blender 2.80", "Blender 3.4", "Blender 4.2", "Blender 4.5", "Blender 5.0": for messages.
const char* hostBuildName(HostBuild build);

namespace detail {
// Read on every record access, so it is a plain value rather than a call.
extern HostBuild activeHostBuildValue;
}  // namespace detail

inline HostBuild activeHostBuild() noexcept { return detail::activeHostBuildValue; }
void selectHostBuild(HostBuild build) noexcept;

}  // namespace sl::host
