// The hair systems the exports take by address: a hair source of the
// library's own (the points of a Curves data-block the add-on handed over)
// when the address is one's, else a particle system record, read by the
// active build's layouts. The curves sources are the exports' process-wide
// state, one per Curves data-block, each at the same address until it is
// released.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "hair/boundary/host_hair.h"
#include "hair/strands/plain_hair.h"

namespace sl::hair {

class HairSourceAt {
 public:
  explicit HairSourceAt(std::uint64_t system);
  operator const HairSource&() const { return plain_ != nullptr ? *plain_ : static_cast<const HairSource&>(*host_); }
  // The library's own source at the address, or null.
  const PlainHair* plain() const { return plain_; }

 private:
  const PlainHair* plain_ = nullptr;
  std::optional<HostHair> host_;
};

// The source of the Curves data-block, made when it has none, with its
// strands replaced (see PlainHair::assign); null when they do not fit, which
// leaves those it held.
const PlainHair* assignCurvesSource(std::uint64_t curves, std::span<const float> positions,
                                    std::span<const std::int32_t> offsets);
// Drops the data-block's source; gives its key, or 0 when it had none.
std::uint64_t releaseCurvesSource(std::uint64_t curves);

}  // namespace sl::hair
