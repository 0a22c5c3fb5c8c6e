// Blocks for records the library links into host data: each carries the
// host allocator's 56-byte header, so that the host can free what we make.
#pragma once

#include <atomic>
#include <cstddef>

namespace sl::host {

inline constexpr std::size_t kBlockHeaderSize = 56;
inline constexpr std::size_t kBlockLengthOffset = 8;
inline constexpr std::size_t kBlockAlignmentOffset = 54;
inline constexpr std::size_t kBlockMappedBit = 1;
inline constexpr std::size_t kBlockAlignedBit = 2;

// Process-wide statistics, updated atomically as the host's are.
struct BlockStats {
  std::atomic<unsigned> blocks{0};
  std::atomic<std::size_t> inUse{0};
  std::atomic<std::size_t> mappedInUse{0};
  std::atomic<std::size_t> peak{0};
};
const BlockStats& blockStats();

// Each gives the caller's address (header + 56), or null after printing why.
void* allocBlock(std::size_t len, const char* label);
void* callocBlock(std::size_t len, const char* label);
// alignment: a power of two below 1024.
void* allocAlignedBlock(std::size_t len, std::size_t alignment, const char* label);
void* mapBlock(std::size_t len, const char* label);

void freeBlock(void* block);

// The caller's length of a block, rounded up to a multiple of 4.
std::size_t blockLength(const void* block);

}  // namespace sl::host
