/*
 * Reads settings by name from the store and turns damaged or out-of-range values into usable ones.
 * Lookups that find nothing fall back to a shared cell, so the readers here dereference the result
 * without a check. The bounded readers build on the plain ones, and boundedReal passes through
 * finiteReal before it clamps. Corrections go only into the returned value; the stored cell keeps
 * what it held.
 */
#include "hair/state/settings_group.h"

#include <algorithm>
#include <cmath>

#include "diagnostics/console.h"
#include "diagnostics/text.h"
#include "hair/state/setting_ranges.h"

namespace sl::hair {

namespace {

// Expects a value already known not to be finite: NaN is tested first because it fails every
// comparison and would otherwise be named -inf.
const char* nonFiniteKind(float v) { return std::isnan(v) ? "NaN" : v > 0 ? "+inf" : "-inf"; }

}  // namespace

std::int32_t* SettingsGroup::integer(const char16_t* name, const SourceLocation& at) const {
  if (std::int32_t* cell = store_ != nullptr ? store_->findInt(name) : nullptr) return cell;
  return missingIntCell(name, at);
}

float* SettingsGroup::real(const char16_t* name) const {
  if (float* cell = store_ != nullptr ? store_->findFloat(name) : nullptr) return cell;
  return missingFloatCell();
}

float SettingsGroup::finiteReal(const char16_t* name, float neutral) const {
  const float value = *real(name);
  if (std::isfinite(value)) return value;
  const char* shown = s巜wcU(name);
  consolef("★%s 二二 %s 非有限, 按 %g 算\n", shown != nullptr ? shown : "◆", nonFiniteKind(value),
           static_cast<double>(neutral));
  return neutral;
}

int SettingsGroup::boundedInt(const char16_t* name, const SourceLocation& at) const {
  const std::int32_t* cell = integer(name, at);
  const SettingRange* range = rangeOf(name);
  if (range == nullptr) return *cell;
  const auto least = static_cast<std::int32_t>(range->least);
  const auto most = static_cast<std::int32_t>(range->most);
  const std::int32_t value = std::clamp(*cell, least, most);
  // A missing setting reads -999, so a range of 1 to 4 turns it into 1; the has test keeps that
  // from being printed as a value someone set.
  if (value != *cell && has(name)) {
    const char* shown = s巜wcU(name);
    consolef("★%s = %d 越界 [%d, %d], 按 %d 算\n", shown != nullptr ? shown : "◆", *cell, least, most, value);
  }
  return value;
}

float SettingsGroup::boundedReal(const char16_t* name, float neutral) const {
  // NaN must be gone before the clamp, which would hand it back unchanged. The neutral value is
  // clamped like any other.
  const float read = finiteReal(name, neutral);
  const SettingRange* range = rangeOf(name);
  if (range == nullptr) return read;
  // Comparing as floats lets a setting of 0.01f equal a bound of 0.01; as a double it would lie
  // just below the bound and be reported.
  const auto least = static_cast<float>(range->least);
  const auto most = static_cast<float>(range->most);
  const float value = std::clamp(read, least, most);
  if (value != read && has(name)) {
    const char* shown = s巜wcU(name);
    consolef("★%s = %g 越界 [%g, %g], 按 %g 算\n", shown != nullptr ? shown : "◆", static_cast<double>(read),
             static_cast<double>(least), static_cast<double>(most), static_cast<double>(value));
  }
  return value;
}

}  // namespace sl::hair
