/*
 * Turns strip settings given as options or JSON into the typed members of the settings group,
 * using one table of rows. A StripSettings keeps one value per row, matched by position, so the
 * table must stay fixed once built. Options go through takesValue and then setOption, files
 * through setFromJson; numbers from both pass checkedNumber, which throws Invalid with the message
 * for the user. Later calls overwrite earlier ones, so a file must be applied before the options
 * that should win over it. Help and range messages are worded from the same table.
 */
#include "tools/cli/strip_settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

namespace sl::cli {
namespace {

// Equals the default of SettingRow::most, which lets describeRange recognise a row with no upper
// limit and print "0 or more" instead of "0 to inf".
constexpr double kNone = std::numeric_limits<double>::infinity();
// The library's bound of every length setting; a whole width is twice the
// library's half width.
constexpr double kMostLength = 1e6;
constexpr std::string_view kLengthUnit = "scene units";

// The fields are positional: name, kind, member, default, least, most, whole, flagMember,
// valueName, unit, meaning. Row order is also the order of the help text, of the stored values and
// of the list members() returns.
std::vector<SettingRow> makeRows() {
  using K = SettingKind;
  return {
      {"points", K::count, u8"iip毛点数Now", 16, 2, 1000, true, {}, "N", "points",
       "rows of points along the longest hair; shorter hairs get fewer in proportion"},
      {"columns", K::count, u8"iip栋数", 2, 1, 4, true, {}, "N", "polygons", "polygons across each strip"},
      {"closed", K::flag, u8"bp三角形", 0, 0, 1, false, {}, {}, "", "close strips of two or more columns into tubes"},
      {"root-width", K::length, u8"fp根宽", 0.024, 0, 2 * kMostLength, false, {}, "W", kLengthUnit,
       "whole width of a strip at its root, edge to edge"},
      {"mid-width", K::length, u8"fp中宽", 0.036, 0, 2 * kMostLength, false, {}, "W", kLengthUnit,
       "whole width of a strip halfway along the hair, edge to edge"},
      {"tip-width", K::length, u8"fp尾宽", 0.008, 0, 2 * kMostLength, false, {}, "W", kLengthUnit,
       "whole width of a strip at its tip, edge to edge"},
      {"width-exponent", K::number, u8"fp宽指数", 1.0, 0, 16, false, {}, "E", "",
       "how sharply the width changes from the middle towards root and tip; 0 is linear"},
      {"root-extension", K::length, u8"fp根延长", 0.01, 0, kMostLength, false, {}, "L", kLengthUnit,
       "length by which strips reach back into the scalp at the root"},
      {"bow", K::number, u8"fp弓因子", 0.35, -4, 4, false, {}, "B", "half widths",
       "bulge across a strip, as a share of its half width"},
      {"random-sides", K::flag, u8"bp随机方向", 0, 0, 1, false, {}, {}, "",
       "turn each strip to a random side instead of along the scalp"},
      {"smooth-sides", K::flag, u8"bp平滑Λ", 1, 0, 1, false, {}, {}, "",
       "blend sharp turns of a strip's side direction along the hair"},
      {"angle-thinning", K::switched, u8"ip夹角精减fac", 170, 90, 180, true, u8"bp夹角精减", "DEG", "degrees",
       "leave out rows where the hair runs straighter than this angle (off by default)"},
      {"remove-close", K::switched, u8"fp删除距离fac", 0.02, 0, kMostLength, false, u8"bp删除相近毛", "DIST", kLengthUnit,
       "leave out hairs that run closer to a neighbour than this mean distance (off by default)"},
      {"uv-scale", K::number, u8"fpUV缩放因子", 1.0, 0.01, 100, false, {}, "S", "",
       "spacing of the texture rows along a strip; 1 spaces them evenly"},
      {"column-group", K::group, u8"sp权栋", 0, 0, 0, false, {}, "NAME", "",
       "scalp vertex group whose weight at each root gives its columns: 1 up to 0.25, 2 up to 0.5, 3 up to 0.75, "
       "4 above (0 gives 1)"},
      {"row-group", K::group, u8"sp权seg", 0, 0, 0, false, {}, "NAME", "",
       "scalp vertex group whose weight at each root scales its rows (1 keeps them, 0.5 halves them, at least 2)"},
      {"keep-group", K::group, u8"sp权remove", 0, 0, 0, false, {}, "NAME", "",
       "scalp vertex group whose hairs (weight above 0.7) are never removed as close"},
  };
}

// The widths a user gives edge to edge; the library's members hold half.
bool isWholeWidth(const SettingRow& row) {
  // A new setting given edge to edge must be named here as well, or members() hands over its full
  // width where the library expects half.
  return row.name == "root-width" || row.name == "mid-width" || row.name == "tip-width";
}

std::string number(double value) {
  // Nine significant digits keep a bound such as 2000000 out of exponent form, which plain %g
  // would print as 2e+06, while 0.01 still prints as 0.01.
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

// Returns null for an unknown name. The pointer goes into the static table, so it stays valid and
// can be given to indexOf.
const SettingRow* rowNamed(std::string_view name) {
  const auto& rows = settingRows();
  const auto found = std::find_if(rows.begin(), rows.end(), [&](const SettingRow& s) { return s.name == name; });
  return found == rows.end() ? nullptr : &*found;
}

// Works by pointer distance, so the row must be an element of settingRows() itself; a copy of a
// row would give a meaningless index.
std::size_t indexOf(const SettingRow& row) { return static_cast<std::size_t>(&row - settingRows().data()); }

// A number within the setting's range, or Invalid naming `where`.
double checkedNumber(const SettingRow& row, double value, const std::string& where, const std::string& text) {
  // NaN has to be caught first: it compares false with both bounds and with the type limit, so for
  // a setting that is not whole it would slip through the checks below.
  if (!std::isfinite(value)) throw StripSettings::Invalid(where + ": " + text + " is not a finite number");
  // The library holds whole numbers as 32-bit integers and the rest as floats.
  const double largest = row.whole ? static_cast<double>(std::numeric_limits<std::int32_t>::max())
                                   : static_cast<double>(std::numeric_limits<float>::max());
  // Keeps the casts in members() within their types even for a row without bounds of its own.
  if (std::fabs(value) > largest)
    throw StripSettings::Invalid(where + ": " + text + " is out of range (beyond " + number(largest) + ")");
  // Comes before the range check, so 0.5 for columns is reported as not whole rather than as out
  // of range.
  if (row.whole && value != std::floor(value)) throw StripSettings::Invalid(where + ": " + text + " is not a whole number");
  // Both bounds are allowed values: columns accepts 1 and 4, and 7 gives "7 is out of range (1 to
  // 4)".
  if (value < row.least || value > row.most)
    throw StripSettings::Invalid(where + ": " + text + " is out of range (" + describeRange(row) + ")");
  return value;
}

double parsedNumber(const SettingRow& row, const std::string& text, const std::string& where) {
  double value = 0.0;
  // from_chars ignores the locale, so the decimal sign is always a point, and it skips no leading
  // blanks. It does read "nan" and "inf", which checkedNumber then refuses.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) throw StripSettings::Invalid(where + ": " + text + " is not a finite number");
  // The end must be reached: "3x" parses as 3 but stops one character early and is refused.
  if (error != std::errc() || end != text.data() + text.size() || text.empty())
    throw StripSettings::Invalid(where + ": \"" + text + "\" is not a number");
  return checkedNumber(row, value, where, text);
}

// The limit counts bytes, not characters: 21 characters of three UTF-8 bytes each just fit, and 22
// make 66 bytes and are refused.
std::string checkedName(const std::string& text, const std::string& where) {
  // The host keeps names of at most 63 bytes.
  if (text.empty() || text.size() > 63) throw StripSettings::Invalid(where + ": a group name of 1 to 63 bytes");
  return text;
}

// The checks throw before anything is assigned, so a refused value leaves `out` as it was.
void setFromJsonValue(const SettingRow& row, const nlohmann::json& value, const std::string& where,
                      SettingValue& out) {
  switch (row.kind) {
    case SettingKind::flag:
      if (!value.is_boolean()) throw StripSettings::Invalid(where + ": must be true or false");
      out.on = value.get<bool>();
      return;
    case SettingKind::group:
      if (!value.is_string()) throw StripSettings::Invalid(where + ": must be a vertex-group name");
      out.text = checkedName(value.get<std::string>(), where);
      return;
    case SettingKind::switched:
      // Switching off keeps the stored number. A value of true is not caught here and ends in the
      // "must be a number or false" message below.
      if (value.is_boolean() && !value.get<bool>()) {
        out.on = false;
        return;
      }
      break;
    default:
      break;
  }
  if (!value.is_number()) {
    throw StripSettings::Invalid(where + (row.kind == SettingKind::switched ? ": must be a number or false"
                                                                             : ": must be a number"));
  }
  out.number = checkedNumber(row, value.get<double>(), where, value.dump());
  // Has an effect for switched settings only, since members() does not read `on` for counts,
  // lengths and plain numbers.
  out.on = true;
}

}  // namespace

const std::vector<SettingRow>& settingRows() {
  // Built once on first use and never changed, which keeps the pointers from rowNamed and the
  // positions from indexOf valid.
  static const std::vector<SettingRow> rows = makeRows();
  return rows;
}

// Adds the values in table order, as indexOf requires. A switched setting starts off but already
// holds its number, such as 170 for angle-thinning.
StripSettings::StripSettings() {
  for (const SettingRow& row : settingRows()) {
    SettingValue& value = values_.emplace_back();
    value.number = row.defaultValue;
    value.on = row.kind == SettingKind::flag && row.defaultValue != 0.0;
  }
}

// Has three answers: true for --columns, false for --closed or --no-closed, and nullopt for an
// unknown name. --no-columns is also nullopt, because a count cannot be turned off.
std::optional<bool> StripSettings::takesValue(std::string_view option) {
  if (!option.starts_with("--")) return std::nullopt;
  option.remove_prefix(2);
  // The full name is tried before the "no-" form, so a setting whose own name began with "no-"
  // would still be found; setOption decides in the same order.
  if (const SettingRow* row = rowNamed(option)) return row->kind != SettingKind::flag;
  if (option.starts_with("no-")) {
    const SettingRow* row = rowNamed(option.substr(3));
    if (row != nullptr && (row->kind == SettingKind::flag || row->kind == SettingKind::switched)) return false;
  }
  return std::nullopt;
}

// Call it only for an option takesValue has recognised: the row is dereferenced without a check,
// and so is `value` wherever the setting takes one.
void StripSettings::setOption(std::string_view option, const std::string* value) {
  option.remove_prefix(2);
  const bool off = option.starts_with("no-") && rowNamed(option) == nullptr;
  const SettingRow& row = *rowNamed(off ? option.substr(3) : option);
  SettingValue& out = values_[indexOf(row)];
  const std::string where = "--" + std::string(option);
  if (off) {
    out.on = false;
  } else if (row.kind == SettingKind::flag) {
    out.on = true;
  } else if (row.kind == SettingKind::group) {
    out.text = checkedName(*value, where);
  } else {
    out.number = parsedNumber(row, *value, where);
    out.on = true;
  }
}

namespace {

// The line of each key of a JSON object's text, the object's own keys only,
// for messages (the parser keeps no positions).
std::map<std::string, std::size_t> keyLines(const std::string& text) {
  std::map<std::string, std::size_t> lines;
  std::size_t line = 1;
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ']') {
      --depth;
    } else if (c == '"') {
      // The start is kept because the loop below moves i on to the closing quote, from where the
      // outer loop goes on.
      const std::size_t start = i, startLine = line;
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        // Steps over the escaped character, so that \" does not end the string early.
        if (text[i] == '\\') ++i;
      }
      std::size_t after = i + 1;
      while (after < text.size() && std::isspace(static_cast<unsigned char>(text[after])) != 0) ++after;
      // A string is one of the object's own keys only at depth 1 and with a colon after it. In
      // {"a": {"b": "c"}} that leaves "a": "b" and "c" sit at depth 2.
      if (depth != 1 || after >= text.size() || text[after] != ':') continue;
      // Parsing the quoted piece resolves its escapes, so the key matches the one the document
      // holds; with exceptions off, a piece that fails is simply not a string.
      const nlohmann::json key = nlohmann::json::parse(text.substr(start, i + 1 - start), nullptr, false);
      // A repeated key ends up with the line of its last appearance.
      if (key.is_string()) lines[key.get<std::string>()] = startLine;
    }
  }
  return lines;
}

}  // namespace

// Settings are applied one key at a time, so when one throws, those handled before it stay set.
void StripSettings::setFromJson(const std::string& text, const std::string& label) {
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& error) {
    throw Invalid(label + ": not JSON: " + error.what());
  }
  if (!document.is_object()) throw Invalid(label + ": must hold one object of settings");
  const std::map<std::string, std::size_t> lines = keyLines(text);
  for (const auto& [key, value] : document.items()) {
    const SettingRow* row = rowNamed(key);
    const auto line = lines.find(key);
    std::string where = label;
    // Builds the prefix of the message, such as s.json:1: "colums"; the line number is left out if
    // the key was not found.
    if (line != lines.end()) where.append(":").append(std::to_string(line->second));
    where.append(": \"").append(key).append("\"");
    if (row == nullptr) throw Invalid(where + ": no such setting");
    setFromJsonValue(*row, value, where, values_[indexOf(*row)]);
  }
}

// An unknown name here is a mistake in the calling code, not in the user's input, hence
// out_of_range rather than Invalid.
const SettingValue& StripSettings::operator[](std::string_view name) const {
  const SettingRow* row = rowNamed(name);
  if (row == nullptr) throw std::out_of_range("no setting " + std::string(name));
  return values_[indexOf(*row)];
}

sample::SettingList StripSettings::members() const {
  sample::SettingList list;
  for (const SettingRow& row : settingRows()) {
    const SettingValue& value = values_[indexOf(row)];
    const std::u8string member(row.member);
    switch (row.kind) {
      case SettingKind::flag:
        list.emplace_back(member, std::int32_t{value.on ? 1 : 0});
        break;
      case SettingKind::group:
        if (!value.text.empty()) list.emplace_back(member, std::u8string(value.text.begin(), value.text.end()));
        break;
      case SettingKind::switched:
        // The flag goes out first, then the shared code below adds the number, which is therefore
        // listed even when the setting is off.
        list.emplace_back(std::u8string(row.flagMember), std::int32_t{value.on ? 1 : 0});
        [[fallthrough]];
      default:
        if (row.whole) {
          list.emplace_back(member, static_cast<std::int32_t>(value.number));
        } else if (isWholeWidth(row)) {
          // The default root-width of 0.024 goes out as 0.012.
          list.emplace_back(member, static_cast<float>(value.number / 2.0));
        } else {
          list.emplace_back(member, static_cast<float>(value.number));
        }
    }
  }
  return list;
}

// The text also ends checkedNumber's range message, so a change of wording here changes the errors
// too.
std::string describeRange(const SettingRow& row) {
  if (row.kind == SettingKind::flag) return "on or off";
  if (row.kind == SettingKind::group) return "a vertex group of the scalp";
  if (row.most == kNone) return number(row.least) + " or more";
  return number(row.least) + " to " + number(row.most);
}

std::string describeDefault(const SettingRow& row) {
  switch (row.kind) {
    case SettingKind::flag:
      return row.defaultValue != 0.0 ? "on" : "off";
    case SettingKind::group:
      return "none";
    case SettingKind::switched:
      return "off (" + number(row.defaultValue) + " when on)";
    default:
      return number(row.defaultValue);
  }
}

std::string settingsHelp() {
  std::ostringstream out;
  for (const SettingRow& row : settingRows()) {
    // Appended, not added: GCC 12's Release build warns falsely
    // (-Wrestrict) on a literal + std::string&&.
    std::string option = "--";
    option.append(row.name);
    if (!row.valueName.empty()) option.append(" ").append(row.valueName);
    if (row.kind == SettingKind::flag || row.kind == SettingKind::switched)
      option.append(", --no-").append(row.name);
    // An entry starts with two spaces and its dashes, and its further lines are indented by six;
    // the help test relies on this to split the entries.
    out << "  " << option << "\n      " << row.meaning << ".\n      ";
    if (!row.unit.empty()) out << "unit: " << row.unit << "; ";
    out << "range: " << describeRange(row) << "; default: " << describeDefault(row) << "\n";
  }
  return out.str();
}

}  // namespace sl::cli
