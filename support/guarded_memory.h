// Room that ends where a no-access page begins, so that a read or write one
// byte past it faults at once instead of landing in a neighbour. For tests
// and the fuzz driver: a buffer of exactly the size a caller promises.
#pragma once

#include <cstddef>

namespace sl::test {

class GuardedMemory {
 public:
  // bytes of room, filled with fill, the last of them just before the guard.
  explicit GuardedMemory(std::size_t bytes, unsigned char fill = 0xA5);
  ~GuardedMemory();
  GuardedMemory(const GuardedMemory&) = delete;
  GuardedMemory& operator=(const GuardedMemory&) = delete;

  void* data() const { return data_; }
  char* bytes() const { return static_cast<char*>(data_); }
  std::size_t size() const { return size_; }

 private:
  void* mapping_ = nullptr;
  std::size_t mapped_ = 0;
  void* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace sl::test
