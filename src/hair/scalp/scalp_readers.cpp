#include "hair/scalp/scalp_readers.h"

#include <cstring>
#include <string>
#include <string_view>

#include "diagnostics/console.h"
#include "diagnostics/report.h"
#include "diagnostics/text.h"
#include "math/matrix.h"

namespace sl::hair {

namespace {

constexpr char kSourceLabel[] = "velmor_strandloom/类hair";

// A vertex group's name lies in a 64-byte field: a wanted name that does not
// fit there names no group.
constexpr std::size_t kGroupNameRoom = 64;

// Per group index of the scalp's vertex groups: whether the group has the
// name.
std::vector<bool> groupsNamed(const ScalpMesh& scalp, const char* name, bool& any) {
  std::vector<bool> named;
  any = false;
  char wanted[kTextUnits];
  char seen[kTextUnits];
  const std::string_view want(name, strnlen(name, kGroupNameRoom));
  for (const ScalpVertexGroup& group : scalp.groups) {
    if (!any) consolef("s组名= %s○dg->name= %s \n", s巜charU(std::string(want).c_str(), wanted), s巜charU(group.name.c_str(), seen));
    const bool same = want.size() < kGroupNameRoom && group.name == want;
    named.push_back(same);
    any = any || same;
  }
  return named;
}

}  // namespace

std::vector<float3> scalpVertexPositions(const ScalpMesh& scalp, bool world) {
  if (!scalp.isMesh) {
    consolef("!!!!这不是MESH :%s", s巜charU(scalp.name.c_str()));
    return {};
  }
  std::vector<float3> positions(scalp.positions);
  if (world) {
    for (float3& p : positions) p = mul_m4_v3(scalp.world, p);
  }
  return positions;
}

// The weights of every group of that name, the last one's where groups
// share it.
void 集1组点权(std::vector<float>& weights, const ScalpMesh& scalp, const char* groupName) {
  if (groupName == nullptr || groupName[0] == '\0') {
    consolef("!!! 权 wc组名=Ψ0\n");
    return;
  }
  if (!scalp.isMesh) {
    char name[kTextUnits];
    SL_REPORT(SL_U8("集1组点权"), s巜charU(scalp.name.c_str(), name), "◆", "o->type !=OB_MESH");
    return;
  }
  bool any = false;
  const std::vector<bool> named = groupsNamed(scalp, groupName, any);
  if (!any) {
    consolef("!! dg=%d \n", 0);
    return;
  }
  weights.assign(static_cast<std::size_t>(scalp.vertexCount()), 0.0f);
  for (std::size_t g = 0; g < named.size(); ++g) {
    if (!named[g]) continue;
    const std::vector<float>& groupWeights = scalp.groups[g].weights;
    for (std::size_t v = 0; v < weights.size() && v < groupWeights.size(); ++v) {
      if (groupWeights[v] != 0.0f) weights[v] = groupWeights[v];
    }
  }
}

}  // namespace sl::hair
