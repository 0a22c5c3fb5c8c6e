// Binding the 3D view that the view helpers and the overlay projection use.
#pragma once

#include "runtime/host_context.h"

namespace sl::view {

// Binds into currentContextG, as the context binding does. Without force, a
// bound region is kept. With force (the context's window
// taken first when it has one), or while no view data is bound, the main
// region of the screen's first 3D view is searched for. True when a region is
// bound afterwards; the search prints its line when none ever was.
bool bindView3D(host::Ref<host::bContext> context, bool force);

}  // namespace sl::view
