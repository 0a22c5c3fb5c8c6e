// The host's ED_region_tag_redraw, on the main region of a screen's first 3D
// view.
#pragma once

#include "host/records.h"

namespace sl::scene {

void tagRegionRedraw(host::Ref<host::ARegion> region);
// 3D views without a main region are marked for a refresh on the way.
void tagView3DRedraw(host::Ref<host::bScreen> screen);

}  // namespace sl::scene
