// The strip settings a user of the command line chooses: one row per
// setting with its option name (also its key in a settings file), the
// member of "pp毛发o" it sets, its unit, default and range; the values chosen
// on the command line or in a JSON settings file; and the members they give
// the settings group.
#pragma once

#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sample/hair_sample.h"

namespace sl::cli {

enum class SettingKind {
  count,     // a whole number
  flag,      // --NAME turns it on, --no-NAME off; true or false in a file
  length,    // a distance in the units of the inputs
  number,    // a plain number
  switched,  // --NAME VALUE turns it on with that value, --no-NAME off;
             // a number or false in a file
  group,     // a vertex-group name of the scalp
};

struct SettingRow {
  std::string_view name;  // the option without its dashes, and the file key
  SettingKind kind;
  std::u8string_view member;
  double defaultValue = 0.0;
  double least = -std::numeric_limits<double>::infinity();
  double most = std::numeric_limits<double>::infinity();
  bool whole = false;           // the value is a whole number
  std::u8string_view flagMember{};  // switched: the flag raised with the value
  std::string_view valueName{};     // the value's placeholder in the help
  std::string_view unit{};
  std::string_view meaning{};
};

const std::vector<SettingRow>& settingRows();

// A setting's value: on or off, a number, or a name.
struct SettingValue {
  bool on = false;
  double number = 0.0;
  std::string text;
};

// Every setting at its default, replaced as options and files give them.
class StripSettings {
 public:
  StripSettings();

  // Thrown with the message for the user; `where` names the option or the
  // file and key in it.
  class Invalid : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // The option `--NAME` (or `--no-NAME`) with its value when it takes one;
  // false when it is no setting. `takesValue` tells whether the option
  // takes the next argument.
  static std::optional<bool> takesValue(std::string_view option);
  void setOption(std::string_view option, const std::string* value);
  // The settings of a JSON file's text: an object of setting names.
  void setFromJson(const std::string& text, const std::string& label);

  const SettingValue& operator[](std::string_view name) const;

  // The members of "pp毛发o" these settings give; group names only where
  // set, so that an unset group is absent as the add-on leaves it unweighted.
  sample::SettingList members() const;

 private:
  std::vector<SettingValue> values_;
};

// The settings table for --help and the README: every option with its
// value, meaning, unit, default and range.
std::string settingsHelp();
std::string describeRange(const SettingRow& row);
std::string describeDefault(const SettingRow& row);

}  // namespace sl::cli
