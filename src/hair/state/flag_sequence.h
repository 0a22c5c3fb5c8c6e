// 卍Bool: a named sequence of byte flags whose element access checks the
// index, printing and touching nothing of the sequence when it is outside.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sl::hair {

class 卍Bool {
 public:
  explicit 卍Bool(std::string name = "◆") : name_(std::move(name)) {}

  int size() const { return static_cast<int>(flags_.size()); }
  int lastIndex() const { return size() - 1; }
  const std::string& name() const { return name_; }

  // Flag i, or, after the range message, a scratch byte of this sequence's own.
  std::uint8_t& operator[](int i);

  // New flags are clear; the storage never shrinks.
  void resize(int n) { flags_.resize(n > 0 ? static_cast<std::size_t>(n) : 0u, 0); }
  void clearAll() { flags_.assign(flags_.size(), 0); }

 private:
  std::string name_;
  std::vector<std::uint8_t> flags_;
  std::uint8_t outside_ = 0;
};

}  // namespace sl::hair
