// The strip build.
#include "exports/exports.h"
#include "hair/strip_build.h"

SL_EXPORT void ΔΔ毛发构建点面4(std::uint64_t scalp, std::uint64_t strip, std::uint64_t system, std::uint64_t,
                          std::int32_t forceNormals, std::int32_t forcePolygons, std::int32_t* roots,
                          std::int32_t* tips, std::int32_t** rowPair, std::int32_t* vertexCount,
                          std::int32_t* edgeCount, std::int32_t* loopCount, std::int32_t* polygonCount) {
  using sl::host::Ref;
  sl::hair::StripBuildOutput out;
  out.roots = roots;
  out.tips = tips;
  out.firstRow = rowPair != nullptr ? rowPair[0] : nullptr;
  out.secondRow = rowPair != nullptr ? rowPair[1] : nullptr;
  out.vertexCount = vertexCount;
  out.edgeCount = edgeCount;
  out.loopCount = loopCount;
  out.polygonCount = polygonCount;
  sl::hair::buildStrips(Ref<sl::host::Object>(scalp), Ref<sl::host::Object>(strip),
                        Ref<sl::host::ParticleSystem>(system), sl::flagSet(forceNormals), sl::flagSet(forcePolygons), out);
}
