// Selects a served host build for the length of a scope, so that a test can
// run the same records and readers under either build's layouts.
#pragma once

#include "host/host_build.h"

namespace sl::hostbuild {

class HostBuildScope {
 public:
  explicit HostBuildScope(host::HostBuild build) : previous_(host::activeHostBuild()) { host::selectHostBuild(build); }
  ~HostBuildScope() { host::selectHostBuild(previous_); }
  HostBuildScope(const HostBuildScope&) = delete;
  HostBuildScope& operator=(const HostBuildScope&) = delete;

 private:
  host::HostBuild previous_;
};

inline constexpr host::HostBuild kServedBuilds[] = {host::HostBuild::blender280, host::HostBuild::blender34,
                                                    host::HostBuild::blender42, host::HostBuild::blender45,
                                                    host::HostBuild::blender50};

}  // namespace sl::hostbuild
