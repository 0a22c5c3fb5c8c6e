// The add-on's strip settings of one hair system, as the hair stages read
// them: ints, floats and texts found by name in a store that the host side
// fills (a Blender keeps them in the ID-property group "pp毛发o" of the
// settings holder, the command line in plain cells). Ints and floats are
// read and written in place; a missing one reads -999.
#pragma once

#include <cstdint>

#include "runtime/source_location.h"

namespace sl::hair {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  // The cells of the named int or float, or null when the store has none.
  virtual std::int32_t* findInt(const char16_t* name) const = 0;
  virtual float* findFloat(const char16_t* name) const = 0;
  // The named text (a vertex-group name), or null when the store has none
  // or cannot give it whole; at names the lookup for its diagnostics.
  virtual const char* findText(const char16_t* name, const SourceLocation& at) const = 0;
  virtual bool has(const char16_t* name) const = 0;
};

class SettingsGroup {
 public:
  // Without a store every setting is missing.
  explicit SettingsGroup(const SettingsStore* store) : store_(store) {}

  std::int32_t* integer(const char16_t* name, const SourceLocation& at) const;
  // A flag is set when its int is not zero; a missing one reads -999: set.
  bool flag(const char16_t* name, const SourceLocation& at) const { return *integer(name, at) != 0; }
  float* real(const char16_t* name) const;
  // A float as the hair code uses it: a NaN or infinite value is reported and
  // reads as neutral, so that it never reaches a position. A missing one
  // reads -999 as every float does.
  float finiteReal(const char16_t* name, float neutral) const;
  // An int or float setting within its range (setting_ranges.h): a value
  // outside it is reported in one console line and read as the nearest
  // bound; a missing one, already reported by its lookup, reads as the
  // bound nearest -999 silently. A damaged float reads as neutral first.
  int boundedInt(const char16_t* name, const SourceLocation& at) const;
  float boundedReal(const char16_t* name, float neutral) const;
  // Whether the group holds the setting (a missing one reads a shared cell).
  bool has(const char16_t* name) const { return store_ != nullptr && store_->has(name); }
  // A text setting; an empty one is none.
  const char* text(const char16_t* name, const SourceLocation& at) const {
    return nonEmptyText(groupName(name, at), at);
  }
  // A vertex-group name setting as it stands, an empty one included.
  const char* groupName(const char16_t* name, const SourceLocation& at) const {
    return store_ != nullptr ? store_->findText(name, at) : nullptr;
  }

 private:
  const SettingsStore* store_;
};

}  // namespace sl::hair
