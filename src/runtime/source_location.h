// Where a settings lookup was asked from, for its diagnostics, and what a
// missing setting reads.
#pragma once

#include <cstdint>

namespace sl {

// A negative line turns the missing-setting diagnostic off; file is a
// console-code-page label.
struct SourceLocation {
  int line;
  const char* function;  // UTF-8
  const char* file;
};

inline constexpr std::int32_t kMissingInt = -999;
inline constexpr float kMissingFloat = -999.0f;

// The process-wide cells a missing int or float reads (-999), after the
// missing int's diagnostic when at asks for one. The next missing lookup
// sets them again.
std::int32_t* missingIntCell(const char16_t* name, const SourceLocation& at);
float* missingFloatCell();

// A setting's text as the lookups give it: an empty one is none, with a
// diagnostic line when at asks for one.
const char* nonEmptyText(const char* text, const SourceLocation& at);

}  // namespace sl

// The location of the current line, reported under functionU8.
#define SL_HERE(functionU8) (::sl::SourceLocation{__LINE__, functionU8, kSourceLabel})
