/*
 * Keeps one process-wide set of host addresses in step with the context the host passes in.
 * bindContext replaces what the context carries and keeps earlier values where it has none, while
 * the rebind functions first compare one record and leave early if it has not changed. The view
 * layer is found by the window's layer name within the scene, so scene and window must be stored
 * before it is looked up.
 */
#include "runtime/host_context.h"

#include <cstring>

#include "diagnostics/console.h"
#include "diagnostics/report.h"
#include "diagnostics/text.h"
#include "host/host_values.h"

namespace sl {
namespace F = host::fields;
using host::kRegionWindow;
using host::kSpaceView3D;
using host::Ref;

CurrentContext currentContextG;

namespace {


Ref<host::ARegion> firstView3DWindowRegion(Ref<host::bScreen> screen) {
  Ref<host::ARegion> found;
  host::forEachInList<host::ScrArea>(screen.get(F::bScreen::areabase), [&](Ref<host::ScrArea> area) {
    if (area.get(F::ScrArea::spacetype) != kSpaceView3D) return true;
    host::forEachInList<host::ARegion>(area.get(F::ScrArea::regionbase), [&](Ref<host::ARegion> region) {
      if (region.get(F::ARegion::regiontype) != kRegionWindow) return true;
      found = region;
      return false;
    });
    // Returning true moves on to the next area, so a 3D view without a window region does not end
    // the search.
    return !found;
  });
  return found;
}

Ref<host::Main> contextMain(Ref<host::bContext> c) { return Ref<host::Main>(c.get(F::bContext::data_main)); }
Ref<host::Scene> contextScene(Ref<host::bContext> c) { return Ref<host::Scene>(c.get(F::bContext::data_scene)); }
Ref<host::wmWindow> contextWindow(Ref<host::bContext> c) {
  return Ref<host::wmWindow>(c.get(F::bContext::wm_window));
}

}  // namespace

Ref<host::ViewLayer> windowViewLayer(Ref<host::Scene> scene, Ref<host::wmWindow> window) {
  Ref<host::ViewLayer> found;
  if (!scene || !window) return found;
  const char* wanted = window.ptr(F::wmWindow::view_layer_name);
  host::forEachInList<host::ViewLayer>(scene.get(F::Scene::view_layers), [&](Ref<host::ViewLayer> layer) {
    // The comparison stops after 64 bytes even if neither name is terminated.
    if (std::strncmp(layer.ptr(F::ViewLayer::name), wanted, 64) != 0) return true;
    found = layer;
    return false;
  });
  return found;
}

void bindViewRegion(Ref<host::bContext> context) {
  CurrentContext& g = currentContextG;
  const Ref<host::bScreen> screen(context.get(F::bContext::wm_screen));
  const Ref<host::ARegion> region = screen ? firstView3DWindowRegion(screen) : Ref<host::ARegion>();
  if (region) {
    g.regionG = region;
    const Ref<host::RegionView3D> data(region.get(F::ARegion::regiondata));
    // A region without view data replaces regionG but leaves rv3dG as it was.
    if (data && data != g.rv3dG) g.rv3dG = data;
  } else if (!g.regionG) {
    consolef(" 》》%s ,★ regionG 二二 Ψ0\n", s巜charU(SL_U8("b凷rv3d")));
  }
}

void bindContext(Ref<host::bContext> context) {
  CurrentContext& g = currentContextG;
  g.contextG = context;
  if (const auto main = contextMain(context)) g.mainG = main;
  if (const auto scene = contextScene(context)) g.sceneG = scene;
  if (const auto window = contextWindow(context)) g.windowG = window;
  if (g.windowG) {
    if (const auto layer = windowViewLayer(g.sceneG, g.windowG)) g.viewLayerG = layer;
  }
  bindViewRegion(context);
}

int rebindOnMainChange(Ref<host::bContext> context) {
  CurrentContext& g = currentContextG;
  g.contextG = context;
  // The context is stored even when nothing else changes. Past this check null values are taken
  // over too, unlike in bindContext.
  if (contextMain(context) == g.mainG) return 0;
  g.mainG = contextMain(context);
  g.sceneG = contextScene(context);
  g.windowG = contextWindow(context);
  g.viewLayerG = windowViewLayer(g.sceneG, g.windowG);
  bindViewRegion(context);
  return 1;
}

int rebindOnSceneChange(Ref<host::bContext> context) {
  CurrentContext& g = currentContextG;
  g.contextG = context;
  // Read before sceneG is overwritten, because it decides both the early exit and the result.
  const bool first = !g.sceneG;
  const auto scene = contextScene(context);
  // After the first binding, a context without a scene counts as unchanged and the bound scene
  // stays.
  if (!first && (!scene || scene == g.sceneG)) return 0;
  g.sceneG = scene;
  if (const auto window = contextWindow(context)) g.windowG = window;
  bindViewRegion(context);
  g.mainG = contextMain(context);
  g.windowG = contextWindow(context);
  // A first binding without a window gives 0, with scene, main and region already stored and
  // viewLayerG untouched.
  if (first && !g.windowG) return 0;
  g.viewLayerG = windowViewLayer(g.sceneG, g.windowG);
  return first ? -1 : 1;
}

}  // namespace sl
