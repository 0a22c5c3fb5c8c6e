#include "hair/nearest_points.h"

namespace sl::hair::detail {

std::size_t farthestKept(std::span<const NearPoint> kept) {
  std::size_t worst = 0;
  for (std::size_t i = 1; i < kept.size(); ++i) {
    if (kept[i].distance >= kept[worst].distance) worst = i;
  }
  return worst;
}

}  // namespace sl::hair::detail
