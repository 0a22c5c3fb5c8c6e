// The strip settings of a hair system as a Blender keeps them: the ID-property
// group "pp毛发o" of the settings holder (the strip object, or the data-block
// that carries them).
#pragma once

#include "hair/state/settings_group.h"
#include "host/records.h"

namespace sl::hair {

class HostSettings final : public SettingsStore {
 public:
  // Without a holder, or a holder without the group, every setting is missing.
  explicit HostSettings(host::Ref<host::Object> holder);
  std::int32_t* findInt(const char16_t* name) const override;
  float* findFloat(const char16_t* name) const override;
  const char* findText(const char16_t* name, const SourceLocation& at) const override;
  bool has(const char16_t* name) const override;

  // The settings of the group, read through this store.
  SettingsGroup group() const { return SettingsGroup(this); }

 private:
  host::addr_t group_;
};

}  // namespace sl::hair
