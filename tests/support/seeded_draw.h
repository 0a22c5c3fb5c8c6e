// Random numbers for test scenes that every platform draws alike: the
// standard fixes mt19937's output, unlike its distributions'.
#pragma once

#include <cstdint>
#include <random>

namespace sl::test {

class Draw {
 public:
  explicit Draw(std::uint32_t seed) : engine_(seed) {}
  float unit() { return static_cast<float>(engine_() >> 8) / static_cast<float>(1u << 24); }
  float between(float lo, float hi) { return lo + (hi - lo) * unit(); }
  int below(int n) { return static_cast<int>(engine_() % static_cast<std::uint32_t>(n)); }
  std::mt19937& engine() { return engine_; }

 private:
  std::mt19937 engine_;
};

}  // namespace sl::test
