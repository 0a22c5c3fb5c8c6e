/*
 * Holds the table of served Blender builds and the process-wide choice among them, which starts as
 * 2.80 until selectHostBuild replaces it.
 */
#include "host/host_build.h"

namespace sl::host {

namespace detail {
HostBuild activeHostBuildValue = HostBuild::blender280;
}

namespace {

struct BuildInfo {
  HostBuild build;
  std::int32_t version;
  const char* name;
};

// Looked up by the enum's value as well as searched, so the rows must stay in the order of
// HostBuild.
constexpr BuildInfo kBuilds[kHostBuildCount] = {{HostBuild::blender280, 280, "Blender 2.80"},
                                                {HostBuild::blender34, 304, "Blender 3.4"},
                                                {HostBuild::blender42, 402, "Blender 4.2"},
                                                {HostBuild::blender45, 405, "Blender 4.5"},
                                                {HostBuild::blender50, 500, "Blender 5.0"}};

}  // namespace

std::optional<HostBuild> hostBuildOfVersion(std::int32_t version) {
  for (const BuildInfo& info : kBuilds) {
    // Only an exact version matches: 304 gives Blender 3.4, while 305 gives no build.
    if (info.version == version) return info.build;
  }
  return std::nullopt;
}

std::int32_t versionOfHostBuild(HostBuild build) { return kBuilds[static_cast<std::size_t>(build)].version; }

const char* hostBuildName(HostBuild build) { return kBuilds[static_cast<std::size_t>(build)].name; }

void selectHostBuild(HostBuild build) noexcept { detail::activeHostBuildValue = build; }

}  // namespace sl::host
