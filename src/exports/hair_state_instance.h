// The hair strip generator's one process-wide state: what it keeps between
// the add-on's calls. The exports hand it to the hair code they call.
#pragma once

#include "hair/state/hair_state.h"

namespace sl::hair {

extern HairState hairStateG;

}  // namespace sl::hair
