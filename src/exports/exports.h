// The exported functions of strandloom64, for the tools and tests that call
// them directly. Grouped as in the exports/ sources.
#pragma once

#include <cstdint>

#include "runtime/export_conventions.h"

// Context and frame.
SL_EXPORT void SetMain(std::uint64_t context);
SL_EXPORT std::int32_t iDiffMain(std::uint64_t context);
SL_EXPORT std::int32_t iDiffScene(std::uint64_t context);
SL_EXPORT void REPORT(const char* text, std::int32_t flag);
SL_EXPORT std::int32_t as_pointer(std::int32_t value);
SL_EXPORT std::uint64_t* bl版本(std::uint64_t* slot, std::uint64_t context);
SL_EXPORT std::int32_t iGetData();
