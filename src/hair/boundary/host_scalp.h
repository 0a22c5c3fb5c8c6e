// The scalp read out of the host's records by the active build's layouts:
// the boundary between a Blender and the hair stages, which take the plain
// copy (scalp_mesh.h).
#pragma once

#include <mutex>
#include <optional>

#include "hair/scalp/scalp_mesh.h"
#include "host/records.h"

namespace sl::hair {

// Copies the scalp object: name, type, world matrix, the vertex positions of
// its walkable mesh (shape key aware), its faces, and its vertex groups with
// their weights. An object that is no mesh object gives a scalp without
// vertices; a damaged mesh gives the part of it a reader may walk.
ScalpMesh readScalp(host::Ref<host::Object> scalp);
// Only what places the vertices: name, type, world matrix and positions.
ScalpMesh readScalpVertices(host::Ref<host::Object> scalp);

// A scalp object, read on first use, by whichever thread asks first.
class HostScalp final : public ScalpSource {
 public:
  explicit HostScalp(host::Ref<host::Object> scalp) : object_(scalp) {}
  const ScalpMesh& mesh() const override {
    std::call_once(once_, [this] { read_ = readScalp(object_); });
    return *read_;
  }

 private:
  host::Ref<host::Object> object_;
  mutable std::once_flag once_;
  mutable std::optional<ScalpMesh> read_;
};

}  // namespace sl::hair
