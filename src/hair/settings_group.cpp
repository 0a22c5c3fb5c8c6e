#include "hair/settings_group.h"

namespace sl::hair {

// Looks the group up once, at construction; without a holder the address is 0.
SettingsGroup::SettingsGroup(host::Ref<host::Object> holder)
    : group_(holder ? idpGroupFind(u"pp毛发o", topLevelSlot(holder), {-1, nullptr, nullptr}).addr() : 0) {}

}  // namespace sl::hair
