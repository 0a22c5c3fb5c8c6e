#include "exports/hair_state_instance.h"

namespace sl::hair {

HairState hairStateG;

}  // namespace sl::hair
