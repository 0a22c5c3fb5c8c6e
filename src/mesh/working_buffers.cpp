/*
 * Drops the contents and storage of the shared working sequences. The records of what those
 * sequences were built from are reset along with them, so that an emptied buffer does not pass for
 * one still filled.
 */
#include "mesh/working_buffers.h"

namespace sl::mesh {

namespace {

// Assigning an empty sequence gives its storage back.
template <class Sequence>
void release(Sequence& sequence) {
  sequence = Sequence{};
}

void releaseGeometry(hair::BuiltGeometry& g) {
  release(g.vertices);
  release(g.polygons);
  release(g.fanTriangles);
  release(g.edges);
  release(g.cornerEdges);
  g.numberedRevision.reset();
}

void releaseScalpFaces(hair::ScalpFaces& faces) {
  release(faces.points);
  release(faces.centres);
  release(faces.normals);
  release(faces.rings);
  release(faces.vertexFaces);
  faces.builtFrom = {};
}

}  // namespace

void releaseWorkingBuffers(hair::HairState& hair, MeshQueryState& mesh) {
  releaseGeometry(hair.geometryG);
  release(hair.uvListG);
  releaseScalpFaces(hair.scalpFacesG);
  release(hair.vertexWeightsG);
  release(mesh.cornerIndices);
  mesh.storedFaces = StoredFaceTables{};
  // The polygon buffer was emptied above, so its recorded source no longer describes it.
  mesh.polygonSource.reset();
}

}  // namespace sl::mesh
