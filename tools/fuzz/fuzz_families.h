// The export families the fuzz driver feeds: each builds host records of the
// selected host build from one seed, damages them in the ways the host or a
// caller can (counts, null and looping lists, parent cycles, non-finite
// values, settings at and beyond their bounds, caller buffers of exactly
// their promised size against a no-access page), calls the family's exports
// and checks what they answered. A case that returns has passed; a failed
// check ends the process with kCheckFailed, a fault or a hang ends it as the
// system does.
#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <string>

namespace sl::fuzz {

inline constexpr int kCheckFailed = 3;

using Rng = std::mt19937_64;

struct Family {
  const char* name;
  void (*run)(Rng& rng);
};

std::span<const Family> families();

// A case run again by its seed says what it built.
void setVerbose(bool verbose);

// Ends the case as a finding, naming what did not hold.
[[noreturn]] void fail(const std::string& what);

}  // namespace sl::fuzz
