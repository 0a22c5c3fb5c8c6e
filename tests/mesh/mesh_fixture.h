// What the mesh query tests share: clean hair and mesh-query state for every
// test, a cube and the console and report boxes watched.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "exports/exports.h"
#include "exports/hair_state_instance.h"
#include "exports/mesh_state_instance.h"
#include "support/host_builders.h"
#include "tests/support/capture.h"

namespace sl::test {

using namespace hostbuild;
namespace F = host::fields;

// A unit cube: 8 vertices, 6 quads, 12 edges, 24 loops.
inline MeshShape cubeShape() {
  MeshShape shape;
  for (int i = 0; i < 8; ++i) {
    shape.positions.push_back({static_cast<float>(i & 1), static_cast<float>((i >> 1) & 1), static_cast<float>(i >> 2)});
  }
  shape.faces = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  return shape;
}

class MeshQueryTest : public testing::Test {
 protected:
  MeshQueryTest() { reset(); }
  ~MeshQueryTest() override { reset(); }
  static void reset() {
    hair::hairStateG = {};
    mesh::meshQueryStateG = {};
  }

  static Ref<host::Mesh> meshOf(Ref<host::Object> object) { return Ref<host::Mesh>(object.get(F::Object::data)); }

  // Report boxes seen since the last call, and forget them.
  std::size_t takeBoxes() {
    const std::size_t n = cap.boxes().size();
    cap.clear();
    return n;
  }

  HostArena arena;
  Capture cap;
};

}  // namespace sl::test
