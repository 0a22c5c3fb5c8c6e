/*
 * Dumps chosen fields of host records to the console through consolef, reading each record in
 * place. Matrices are first copied into a local mat4, so printing and inverting work on values of
 * their own. Vertex flags are the one thing written back to the host: they are set as they are
 * printed, or the work passes to the selection printer when meshes keep their elements as
 * attributes. The array printer finds its data through two chained settings lookups and reads each
 * element by the property's own subtype.
 */
#include "printing/record_prints.h"

#include <cstring>

#include "diagnostics/console.h"
#include "diagnostics/report.h"
#include "hair/boundary/object_geometry.h"
#include "host/host_values.h"
#include "host/mesh_view.h"
#include "host/object_matrix.h"
#include "math/gauss_jordan_inverse.h"
#include "printing/printed_names.h"
#include "printing/selection_prints.h"
#include "runtime/settings.h"

namespace sl::printing {
namespace F = host::fields;
using host::Ref;

namespace {

// SL_HERE expands to this name, so it has to stay in scope wherever that macro is used below.
constexpr char kSourceLabel[] = "BlenderLib/print/ZOZA_print";
constexpr char kRuleLong[] = "－－－－－－－－－－－－－－－\n";
constexpr char kRule[] = "－－－－－－－－－－－－－\n";

double wide(float v) { return static_cast<double>(v); }

mat4 matrixAt(const float* p) {  // the unit matrix for an object without one
  mat4 m = kUnitMat4;
  if (p != nullptr) std::memcpy(&m, p, sizeof m);
  return m;
}

// Four lines of four values, column by column as stored.
void printMatrix(const mat4& m) {
  // Each output line is one stored column, so a translation shows up in the fourth line, not at
  // the line ends.
  for (const auto& col : m.m) {
    for (const float v : col) consolef("  %f  ", wide(v));
    consolef("\n");
  }
}

// IDProperty.subtype of an array: its element type.
enum class ArrayElement : char { Int = 1, Float = 2, Double = 8 };

// Element i of an array property's data as a double, by its own type.
double arrayElement(const void* data, char subtype, int i) {
  // Every 32-bit int and float fits a double exactly, so one return type serves all three kinds
  // without loss. The index is not checked here; the caller keeps it below the array's length.
  switch (static_cast<ArrayElement>(subtype)) {
    case ArrayElement::Int: {
      std::int32_t v;
      std::memcpy(&v, static_cast<const std::int32_t*>(data) + i, sizeof v);
      return v;
    }
    case ArrayElement::Float: {
      float v;
      std::memcpy(&v, static_cast<const float*>(data) + i, sizeof v);
      return v;
    }
    case ArrayElement::Double: {
      double v;
      std::memcpy(&v, static_cast<const double*>(data) + i, sizeof v);
      return v;
    }
  }
  // A subtype outside the enum reads as zero. printArrayRecord stops before that, since
  // elementSize gives 0 for the same subtypes.
  return 0.0;
}

// Zero doubles as the answer for an unknown element type, so a new type must be added here and in
// arrayElement together.
int elementSize(char subtype) {
  switch (static_cast<ArrayElement>(subtype)) {
    case ArrayElement::Int:
    case ArrayElement::Float:
      return 4;
    case ArrayElement::Double:
      return 8;
  }
  return 0;
}

}  // namespace

void printShapeKeyBlock(Ref<host::Object> object, int index) {
  // The index goes in by address, but it is this function's own copy, so a change made to it does
  // not reach the caller.
  const Ref<host::KeyBlock> block = hair::getKeyBlock(object, &index);
  if (!block) return;
  const auto* data = reinterpret_cast<const float*>(block.get(F::KeyBlock::data));
  const std::int32_t elements = block.get(F::KeyBlock::totelem);
  if (data == nullptr) return;
  // The product is formed in 64 bits: 800,000,000 elements give 2,400,000,000 floats, more than a
  // 32-bit int holds. A zero or negative count prints nothing.
  for (std::int64_t i = 0; i < 3 * std::int64_t{elements}; ++i) consolef("C__kb->data=%f\n", wide(data[i]));
}

void printAndSetVertexFlags(Ref<host::Object> object) {
  if (host::meshesAsAttributes()) return printAndSetVertexSelection(object);
  const host::MeshView mesh = host::walkableMeshOf(object);
  for (int i = 0; i < mesh.totvert; ++i) {
    const Ref<host::MVert> vert = mesh.verts.at(i);
    // The old flag is printed before it is overwritten; in the other order every line would show
    // 1.
    consolef("此点i旗%d %f\n", vert.get(F::MVert::flag), wide(vert.ptr(F::MVert::co)[0]));
    vert.set(F::MVert::flag, char{1});
  }
  consolef("%s", kRuleLong);
}

void printMeshStart(Ref<host::Object> object) {
  const Ref<host::Mesh> owner = host::meshOfObject(object);
  const host::MeshView mesh = host::walkableMesh(owner, host::MeshWalk::facesAndEdges);
  // The totals printed here come from the mesh record, while the checks below use the view's
  // totals, which bound the element reads.
  consolef("mesh->totvert＝%d  totselect=%d\n", owner.get(F::Mesh::totvert), owner.get(F::Mesh::totselect));
  // Two vertices are needed because the third number belongs to vertex 1: (1, 2, 3) and (4, 5, 6)
  // print as 1 2 6.
  if (mesh.totvert >= 2) {
    const float* first = host::vertexCo(mesh, 0);
    consolef("Lmv->%f  %f  %f\n", wide(first[0]), wide(first[1]), wide(host::vertexCo(mesh, 1)[2]));
  }
  // Edge index 1 is read, so a mesh with a single edge prints no edge line.
  if (mesh.totedge >= 2) {
    consolef("Lme->%d  %d\n", static_cast<int>(host::edgeVert(mesh, 1, 0)),
             static_cast<int>(host::edgeVert(mesh, 1, 1)));
  }
  if (mesh.totpoly >= 1) {
    consolef("Lmp->%d  %d  %d\n", host::faceStart(mesh, 0), host::faceSize(mesh, 0), host::faceMaterial(mesh, 0));
  }
}

void printArrayRecord(Ref<host::Object> object) {
  const char* function = SL_U8("PT数组属性记录");
  const Ref<host::IDProperty> group = idp巜s_("f_oA", topLevelSlot(object), SL_HERE(function));
  // A lookup takes the address of a cell that holds the group's address, so the group just found
  // needs a local cell. A zero in it makes the second lookup report a missing group and find
  // nothing.
  const host::addr_t groupSlot = group.addr();
  const Ref<host::IDProperty> test = idp巜s_("test", &groupSlot, SL_HERE(function));
  if (!test) {
    consolef("C_PT记录idp没有找到\n");
    return;
  }
  // Only an array holds elements; each is read by its own type, within the
  // array's length.
  const void* data = reinterpret_cast<const void*>(test.get(F::IDProperty::data_pointer));
  const char subtype = test.get(F::IDProperty::subtype);
  if (test.get(F::IDProperty::type) != static_cast<char>(host::IdPropType::Array) || data == nullptr ||
      elementSize(subtype) == 0) {
    return;
  }
  const std::int32_t length = test.get(F::IDProperty::len);
  // The size follows the value, so a double element of 2.5 ends its line with 8 and a float one
  // with 4.
  for (int i = 0; i < length; ++i) consolef("C_PT记录i维＝%f %d\n", arrayElement(data, subtype, i), elementSize(subtype));
}

void printMatrixInverses(Ref<host::Object> object) {
  const char* name = host::idOf(object).ptr(F::ID::name);
  // The precision of %.*s must be an int. It also stops the print at the end of the name field if
  // no terminator comes first.
  const int nameBytes = kIdNameBytes;
  const mat4 obmat = matrixAt(host::worldMatrixOf(object));
  consolef("%.*s o->obmat＝ \n", nameBytes, name);
  printMatrix(obmat);
  consolef("%.*s o->imat \n", nameBytes, name);
  // The host's stored inverse is printed before the one computed from obmat, so the two can be
  // compared in the output.
  printMatrix(matrixAt(host::inverseWorldMatrixOf(object)));
  mat4 inverse;
  gaussJordanInverse(obmat, inverse);
  consolef("%.*s f44反 \n", nameBytes, name);
  printMatrix(inverse);
  consolef("%s", kRule);
}

void printPoseChannel(Ref<host::bPoseChannel> channel) {
  const float* poseMat = channel.ptr(F::bPoseChannel::pose_mat);
  const float* head = channel.ptr(F::bPoseChannel::pose_head);
  const float* tail = channel.ptr(F::bPoseChannel::pose_tail);
  // With columns of four stored one after another, indices 12 to 14 are the first three values of
  // the fourth column.
  consolef("bpc->pose_mat=%f  %f  %f \n", wide(poseMat[12]), wide(poseMat[13]), wide(poseMat[14]));
  consolef("bpc->pose_head=%f  %f  %f \n", wide(head[0]), wide(head[1]), wide(head[2]));
  consolef("bpc->pose_tail=%f  %f  %f \n", wide(tail[0]), wide(tail[1]), wide(tail[2]));
}

int printObjectPlacement(Ref<host::Object> object) {
  const float* loc = object.ptr(F::Object::loc);
  consolef("物体丅%f   %f   %f\n", wide(loc[0]), wide(loc[1]), wide(loc[2]));
  for (const auto& col : matrixAt(host::worldMatrixOf(object)).m) {
    for (const float v : col) consolef("矩阵＝%f  ", wide(v));
    consolef("\n");
  }
  consolef("%s", kRule);
  // The length is in bytes with the newline included, so it is larger than the number of
  // characters shown.
  return static_cast<int>(std::strlen(kRule));
}

}  // namespace sl::printing
