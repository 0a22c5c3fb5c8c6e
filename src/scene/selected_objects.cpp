/*
 * Lists the window's selected objects by walking the shown view layer's bases and looking each
 * object up in the scene-base map. The context is bound first, because the window's view layer is
 * then taken from the bound scene and window.
 */
#include "scene/selected_objects.h"

#include "host/host_values.h"
#include "runtime/host_context.h"
#include "scene/scene_lists.h"

namespace sl::scene {
namespace F = host::fields;

std::vector<addr_t> selectedObjects(HierarchyCache& cache, Context context) {
  std::vector<addr_t> selected;
  CurrentContext& bound = currentContextG;
  if (const Ref<host::Main> main(context.get(F::bContext::data_main)); main) bound.mainG = main;
  bindContext(context);
  const Ref<host::Scene> scene = sceneOf(context);
  if (!scene || !context.get(F::bContext::wm_window)) return selected;
  const Ref<host::ViewLayer> shown = windowViewLayer(bound.sceneG, bound.windowG);
  forEachBase(shown, [&](Ref<host::Base> base) {
    // A missing scene entry is refilled here, inside the walk, so the lookup below has to follow
    // it.
    if (cache.Mo物baceG.empty() || !cache.Mo物baceG.contains(scene.addr())) {
      refillSceneBases(cache, context, false);
    }
    const auto entry = cache.Mo物baceG.find(scene.addr());
    if (entry == cache.Mo物baceG.end()) return;
    if (entry->second.empty()) {
      printEmptyMap();
      return;
    }
    const addr_t object = objectOf(base);
    const auto item = entry->second.find(object);
    if (item == entry->second.end() || item->second == 0) return;
    // The flag comes from the base the map holds, not from the one being walked.
    if (Ref<host::Base>(item->second).get(F::Base::flag) & host::kBaseSelected) selected.push_back(object);
  });
  return selected;
}

}  // namespace sl::scene
