#include "scene/region_redraw.h"

#include <cstring>

#include "host/host_values.h"

namespace sl::scene {
namespace F = host::fields;
using host::Ref;

void tagRegionRedraw(Ref<host::ARegion> region) {
  // From 4.5 on the redraw flags and rectangle live in the region's runtime
  // data, which the library does not read: the host's own tagging redraws.
  if (!F::ARegion::do_draw.present()) return;
  const std::int16_t draw = region.get(F::ARegion::do_draw);
  // A region being drawn keeps its state: the host finishes that pass first.
  if (draw & host::kRegionDrawing) return;
  const auto cleared = static_cast<std::int16_t>(draw & ~(host::kRegionDrawPartial | host::kRegionDrawNoRebuild));
  region.set(F::ARegion::do_draw, static_cast<std::int16_t>(cleared | host::kRegionDraw));
  std::memset(region.ptr(F::ARegion::drawrct), 0, 4 * sizeof(std::int32_t));
}

void tagView3DRedraw(Ref<host::bScreen> screen) {
  if (!screen) return;
  host::forEachInList<host::ScrArea>(screen.get(F::bScreen::areabase), [&](Ref<host::ScrArea> area) {
    if (area.get(F::ScrArea::spacetype) != host::kSpaceView3D) return true;
    Ref<host::ARegion> main;
    host::forEachInList<host::ARegion>(area.get(F::ScrArea::regionbase), [&](Ref<host::ARegion> region) {
      if (region.get(F::ARegion::regiontype) != host::kRegionWindow) return true;
      main = region;
      return false;
    });
    if (!main) {
      area.set(F::ScrArea::do_refresh, char{1});
      return true;
    }
    tagRegionRedraw(main);
    return false;
  });
}

}  // namespace sl::scene
