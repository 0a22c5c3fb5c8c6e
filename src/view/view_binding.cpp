#include "view/view_binding.h"

#include "diagnostics/report.h"
#include "view/region_view.h"

namespace sl::view {
namespace F = host::fields;

bool bindView3D(host::Ref<host::bContext> context, bool force) {
  CurrentContext& current = currentContextG;
  if (force) {
    if (const host::Ref<host::wmWindow> window(context.get(F::bContext::wm_window)); window) current.windowG = window;
  } else if (current.regionG) {
    return true;
  }
  if (force || !current.rv3dG) {
    // The search keeps a bound region when it finds none, and prints only
    // while no region was ever bound.
    bindViewRegion(context);
    return static_cast<bool>(current.regionG);
  }
  reportUnbound(SL_U8("b凷rv3d"), "regionG");
  return false;
}

}  // namespace sl::view
