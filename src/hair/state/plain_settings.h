// Strip settings held in plain cells, for callers that hand them over by
// name and value instead of keeping them in the host's records.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "hair/state/settings_group.h"

namespace sl::hair {

class PlainSettings final : public SettingsStore {
 public:
  // Adds or replaces the named (UTF-8) setting.
  void setInt(const std::string& name, std::int32_t value);
  void setFloat(const std::string& name, float value);
  void setText(const std::string& name, std::string text);

  std::int32_t* findInt(const char16_t* name) const override;
  float* findFloat(const char16_t* name) const override;
  const char* findText(const char16_t* name, const SourceLocation& at) const override;
  bool has(const char16_t* name) const override;

  SettingsGroup group() const { return SettingsGroup(this); }

 private:
  // A setting's cells, read and written in place: its int, its float (the
  // same bits, as the host keeps both in one word, when it is set), or its
  // text.
  struct Cell {
    std::int32_t integer = 0;
    float real = 0.0f;
    std::string text;
    bool isText = false;
  };
  Cell* find(const char16_t* name) const;

  mutable std::map<std::string, Cell> cells_;
};

}  // namespace sl::hair
