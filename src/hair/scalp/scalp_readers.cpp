#include "hair/scalp/scalp_readers.h"

#include <cstring>
#include <string>
#include <string_view>

#include "diagnostics/console.h"
#include "diagnostics/report.h"
#include "diagnostics/text.h"
#include "hair/geometry/object_geometry.h"
#include "hair/state/hair_state.h"
#include "host/host_values.h"
#include "host/mesh_view.h"
#include "math/matrix.h"

namespace sl::hair {
namespace F = host::fields;
using host::kObjectCurve;
using host::kObjectMesh;
using host::Ref;

namespace {

constexpr char kSourceLabel[] = "velmor_strandloom/类hair";
constexpr int kReferenceBlock = -2;

// The object's shape key, from its mesh or curve; null for other types and
// for an object without data.
Ref<host::Key> keyOf(Ref<host::Object> object) {
  const std::int16_t type = object.get(F::Object::type);
  const host::addr_t data = object.get(F::Object::data);
  if (type != kObjectMesh && type != kObjectCurve) {
    consolef("error type   %d \n", type);
    return {};
  }
  if (data == 0) return {};
  if (type == kObjectMesh) return Ref<host::Key>(Ref<host::Mesh>(data).get(F::Mesh::key));
  return Ref<host::Key>(Ref<host::Curve>(data).get(F::Curve::key));
}

Ref<host::KeyBlock> nthBlock(Ref<host::Key> key, int n) {
  Ref<host::KeyBlock> found;
  int i = 0;
  host::forEachInList<host::KeyBlock>(key.get(F::Key::block), [&](Ref<host::KeyBlock> block) {
    if (i++ != n) return true;
    found = block;
    return false;
  });
  return found;
}

// Per group index of the scalp's vertex groups: whether the group has the name.
// A vertex group's name lies in a 64-byte field: read within it, whether or
// not it holds a terminator.
constexpr std::size_t kGroupNameRoom = 64;

std::vector<bool> groupsNamed(Ref<host::Object> scalp, const char* name, bool& any) {
  std::vector<bool> named;
  any = false;
  char wanted[kTextUnits];
  char seen[kTextUnits];
  const std::string_view want(name, strnlen(name, kGroupNameRoom));
  host::forEachInList<host::bDeformGroup>(host::vertexGroupsOf(scalp), [&](Ref<host::bDeformGroup> group) {
    const char* field = group.ptr(F::bDeformGroup::name);
    const std::string groupName(field, strnlen(field, kGroupNameRoom));
    if (!any) consolef("s组名= %s○dg->name= %s \n", s巜charU(std::string(want).c_str(), wanted), s巜charU(groupName.c_str(), seen));
    const bool same = want.size() < kGroupNameRoom && groupName == want;
    named.push_back(same);
    any = any || same;
  });
  return named;
}

}  // namespace

const char* objectName(Ref<host::Object> object) {
  return host::idOf(object).ptr(F::ID::name) + 2;
}

Ref<host::KeyBlock> getKeyBlock(Ref<host::Object> object, const int* index) {
  if (!object) {
    SL_REPORT(SL_U8("getKeyBlock"), "__", "◆", "o 二二 Ψ0");
    return {};
  }
  const Ref<host::Key> key = keyOf(object);
  if (!key) {
    if (object.get(F::Object::type) == kObjectMesh || object.get(F::Object::type) == kObjectCurve) {
      consolef("!!! o 没有key= %s\n", s巜charU(objectName(object)));
    }
    return {};
  }
  if (*index == kReferenceBlock) return Ref<host::KeyBlock>(key.get(F::Key::refkey));
  if (*index < 0) return {};
  return nthBlock(key, *index);
}

std::vector<float3> scalpVertexPositions(Ref<host::Object> scalp, bool world) {
  if (scalp.get(F::Object::type) != kObjectMesh) {
    consolef("!!!!这不是MESH :%s", s巜charU(objectName(scalp)));
    return {};
  }
  const VertexPositions source(scalp, host::walkableMeshOf(scalp));
  const mat4 obmat = worldMatrix(scalp);
  std::vector<float3> positions(static_cast<std::size_t>(source.count()));
  for (int i = 0; i < source.count(); ++i) {
    const float3 p = source.position(i);
    positions[static_cast<std::size_t>(i)] = world ? mul_m4_v3(obmat, p) : p;
  }
  return positions;
}

void 集1组点权(std::vector<float>& weights, Ref<host::Object> scalp, const char* groupName) {
  if (groupName == nullptr || groupName[0] == '\0') {
    consolef("!!! 权 wc组名=Ψ0\n");
    return;
  }
  if (scalp.get(F::Object::type) != kObjectMesh) {
    char name[kTextUnits];
    SL_REPORT(SL_U8("集1组点权"), s巜charU(objectName(scalp), name), "◆", "o->type !=OB_MESH");
    return;
  }
  bool any = false;
  const std::vector<bool> named = groupsNamed(scalp, groupName, any);
  if (!any) {
    consolef("!! dg=%d \n", 0);
    return;
  }
  const host::MeshView mesh = host::walkableMeshOf(scalp);
  weights.assign(static_cast<std::size_t>(mesh.totvert), 0.0f);
  if (!mesh.dverts) return;
  for (int v = 0; v < mesh.totvert; ++v) {
    const Ref<host::MDeformVert> dvert = mesh.dverts.at(v);
    const Ref<host::MDeformWeight> entries(dvert.get(F::MDeformVert::dw));
    const int n = entries ? dvert.get(F::MDeformVert::totweight) : 0;
    for (int k = 0; k < n; ++k) {
      const int group = entries.at(k).get(F::MDeformWeight::def_nr);
      if (group >= 0 && static_cast<std::size_t>(group) < named.size() && named[static_cast<std::size_t>(group)]) {
        weights[static_cast<std::size_t>(v)] = entries.at(k).get(F::MDeformWeight::weight);
      }
    }
  }
}

}  // namespace sl::hair
