#include "hair/state/settings_group.h"

#include <cmath>

#include "diagnostics/console.h"
#include "diagnostics/text.h"

namespace sl::hair {

namespace {

const char* nonFiniteKind(float v) { return std::isnan(v) ? "NaN" : v > 0 ? "+inf" : "-inf"; }

}  // namespace

SettingsGroup::SettingsGroup(host::Ref<host::Object> holder)
    : group_(holder ? idpGroupFind(u"pp毛发o", topLevelSlot(holder), {-1, nullptr, nullptr}).addr() : 0) {}

float SettingsGroup::finiteReal(const char16_t* name, float neutral) const {
  const float value = *real(name);
  if (std::isfinite(value)) return value;
  const char* shown = s巜wcU(name);
  consolef("★%s 二二 %s 非有限, 按 %g 算\n", shown != nullptr ? shown : "◆", nonFiniteKind(value),
           static_cast<double>(neutral));
  return neutral;
}

}  // namespace sl::hair
