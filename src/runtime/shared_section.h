// The data section shared by every process that loads the library: a count
// and the address of an array of ints. It is mapped read-only, so no process
// can plant an address that would be followed here.
#pragma once

#include <cstdint>

namespace sl {

struct SharedData {
  std::int32_t count;
  std::int32_t reserved;
  const std::int32_t* values;
};

// Prints "= %d·" for each shared value and gives the count (-1 while unset).
std::int32_t printSharedData();

}  // namespace sl
