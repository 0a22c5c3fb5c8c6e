#include "host/host_build.h"

namespace sl::host {

namespace detail {
HostBuild activeHostBuildValue = HostBuild::blender280;
}

std::optional<HostBuild> hostBuildOfVersion(std::int32_t version) {
  switch (version) {
    case 280:
      return HostBuild::blender280;
    case 304:
      return HostBuild::blender34;
    default:
      return std::nullopt;
  }
}

std::int32_t versionOfHostBuild(HostBuild build) { return build == HostBuild::blender280 ? 280 : 304; }

const char* hostBuildName(HostBuild build) { return build == HostBuild::blender280 ? "Blender 2.80" : "Blender 3.4"; }

void selectHostBuild(HostBuild build) noexcept { detail::activeHostBuildValue = build; }

}  // namespace sl::host
