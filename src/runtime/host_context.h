// The host context the library is bound to: set by the binding exports and
// read by the object, drawing and projection code. The addresses belong to
// the host and are valid only while it keeps the records alive.
#pragma once

#include "host/records.h"

namespace sl {

struct CurrentContext {
  host::Ref<host::bContext> contextG;
  host::Ref<host::Main> mainG;
  host::Ref<host::Scene> sceneG;
  host::Ref<host::wmWindow> windowG;
  host::Ref<host::ViewLayer> viewLayerG;
  host::Ref<host::ARegion> regionG;
  host::Ref<host::RegionView3D> rv3dG;
};

extern CurrentContext currentContextG;

// Unconditional binding of every value the context carries.
void bindContext(host::Ref<host::bContext> context);
// Rebinding when the Main changed: 1 when rebound, 0 otherwise.
int rebindOnMainChange(host::Ref<host::bContext> context);
// Rebinding when the Scene changed: 1 rebound, -1 first binding, 0 otherwise.
int rebindOnSceneChange(host::Ref<host::bContext> context);

// The main region of the first 3D view on the context's screen, into regionG
// and rv3dG. Reports when none was ever found.
void bindViewRegion(host::Ref<host::bContext> context);

// The view layer of scene named by the window, or a null ref.
host::Ref<host::ViewLayer> windowViewLayer(host::Ref<host::Scene> scene, host::Ref<host::wmWindow> window);

}  // namespace sl
