// The position update's writer: new strip vertices written in place into
// the strip object's mesh (its active shape key when it has one), by the
// active build's layouts.
#pragma once

#include "hair/strip/strip_build.h"
#include "host/records.h"

namespace sl::hair {

class StripObjectPositions final : public StripPositionsTarget {
 public:
  explicit StripObjectPositions(host::Ref<host::Object> strip) : strip_(strip) {}
  // Writes the vertices, when all are finite, into the strip object's mesh
  // when it has as many; a holder that is no mesh object, a damaged mesh,
  // another vertex count or a vertex that is not finite is reported instead.
  void write(runtime::WorkerPool& pool, std::span<const float3> vertices, bool finite,
             const ScalpSource& scalp) const override;

 private:
  host::Ref<host::Object> strip_;
};

}  // namespace sl::hair
