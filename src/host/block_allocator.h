// Blocks for records the library links into host data: each carries the
// header that the active host build's own allocator reads when it frees
// them, so that the host can free what we make.
//   Blender 2.80 (guarded allocator): a 56-byte header, the length (with
//   bit 0 for mapped and bit 1 for aligned blocks) at 8 and the alignment at
//   54; padding for alignment goes in front of the header.
//   Blender 3.4 (its release allocator): the length alone in the 8 bytes in
//   front of the block; an aligned block has its alignment in the 8 before
//   that, bit 0 of the length set, and the padding in front of both. Mapped
//   blocks are plain ones there.
// A block is freed under the host build it was made under (the add-on names
// its host once per process).
#pragma once

#include <atomic>
#include <cstddef>

namespace sl::host {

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
