// A file of two scenes whose objects the hierarchy tests arrange, with the
// process-wide hierarchy cache and bound context emptied around each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "exports/exports.h"
#include "exports/scene_state_instance.h"
#include "runtime/host_context.h"
#include "support/scene_builders.h"
#include "tests/support/capture.h"

namespace sl::test {

class SceneTest : public testing::Test {
 protected:
  SceneTest() { reset(); }
  ~SceneTest() override { reset(); }
  static void reset() {
    scene::hierarchyCacheG = {};
    currentContextG = {};
  }

  using Object = hostbuild::Ref<host::Object>;

  Object add(std::u8string_view name, Object parent = {}, int sceneIndex = 0) {
    return hostbuild::addObject(arena, file.scenes[static_cast<std::size_t>(sceneIndex)].layer, name, parent);
  }
  hostbuild::Ref<host::Base> baseIn(Object object, int sceneIndex = 0) const {
    return hostbuild::baseOf(file.scenes[static_cast<std::size_t>(sceneIndex)].layer, object);
  }
  std::uint64_t context() const { return file.context.addr(); }
  std::uint64_t scene(int index = 0) const { return file.scenes[static_cast<std::size_t>(index)].scene.addr(); }

  scene::HierarchyCache& cache = scene::hierarchyCacheG;
  // The entry of an object in the children map, or null.
  const scene::Vpare* entry(Object object) { return scene::childrenOf(cache, object.addr()); }
  // The oSelf of every record, in order.
  static std::vector<host::addr_t> selves(const std::vector<scene::pare>& records) {
    std::vector<host::addr_t> out;
    for (const auto& r : records) out.push_back(r.oSelf);
    return out;
  }
  std::vector<host::addr_t> selvesOf(Object object) {
    const auto* v = entry(object);
    return v != nullptr ? selves(*v) : std::vector<host::addr_t>{};
  }

  // The records VoPushChild hands over; the block is freed here.
  struct Pushed {
    std::vector<scene::pare> records;
    std::size_t reserved;
  };
  static Pushed pushChild(Object object, bool deep) {
    std::uint64_t slot[3] = {};
    VoPushChild(slot, object.addr(), deep ? 1 : 0);
    const auto* first = reinterpret_cast<const scene::pare*>(slot[0]);
    const auto* last = reinterpret_cast<const scene::pare*>(slot[1]);
    const auto* end = reinterpret_cast<const scene::pare*>(slot[2]);
    Pushed out{{first, last}, static_cast<std::size_t>(end - first)};
    ::operator delete(const_cast<scene::pare*>(first));
    return out;
  }

  static std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
  }

  hostbuild::HostArena arena;
  hostbuild::SceneFile file = hostbuild::makeSceneFile(arena, 2);
  Capture cap;
};

}  // namespace sl::test
