// The add-on's request up to the strip build, for the tests of the build:
// a 6 x 6 scalp, a strip object holding every setting a whole build reads,
// and a hair system grown per test.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "exports/exports.h"
#include "exports/hair_state_instance.h"
#include "runtime/settings.h"
#include "support/host_builders.h"

namespace sl::hair {

class StripRequest : public testing::Test {
 protected:
  // `overrides` replaces the build settings' values of the members it names.
  explicit StripRequest(const hostbuild::SettingValues& overrides = {}) {
    Δ灬G();
    hairStateG = {};
    hostbuild::addSettings(pp, hostbuild::stripBuildSettings(overrides));
    group = pp.ref().addr();
  }
  ~StripRequest() override { hairStateG = {}; }

  std::int32_t& flag(const char16_t* name) { return *idpInt(name, &group, {-1, nullptr, nullptr}); }
  float& real(const char16_t* name) { return *idpFloat(name, &group); }

  void grow(const std::vector<hostbuild::Strand>& strands) {
    system = hostbuild::makeHairSystem(arena, strands);
    flag(u"ip毛发数") = static_cast<std::int32_t>(strands.size());
  }

  // Steps 1 to 7 of the add-on's request: everything before the build. The
  // hair count it passes to the face exports is the setting's.
  void prepare() {
    const int n = flag(u"ip毛发数");
    Δinit状态发0(strip.addr(), system.addr());
    Δ〇G(system.addr());
    Δ凷V发(system.addr());
    fΔ创建粒子毛发1(strip.addr(), system.addr());
    iΔ毛点数Max(strip.addr(), system.addr(), 0);
    Δ毛发点数面数2(scalp.addr(), strip.addr(), system.addr(), 0);
    if (bΔV毛序V检测ξ面lastG是空0(system.addr()) != 0) Δ初始化V毛序V检测ξ面lastG3(n, 0, system.addr());
    Δ毛得最近头皮面ξlast3_0(scalp.addr(), system.addr(), 0, n, 0, 0.0f, 1);
  }

  hostbuild::HostArena arena;
  host::Ref<host::Object> scalp = hostbuild::makeMeshObject(arena, u8"Scalp", hostbuild::gridShape(6, 6));
  host::Ref<host::Object> strip = hostbuild::makeMeshObject(arena, u8"Strips", {});
  hostbuild::IdProps pp = hostbuild::IdProps(arena, strip).addGroup(u8"pp毛发o");
  host::addr_t group = 0;
  host::Ref<host::ParticleSystem> system;
};

}  // namespace sl::hair
