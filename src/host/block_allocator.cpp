#include "host/block_allocator.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "diagnostics/console.h"
#include "platform/platform.h"

namespace sl::host {
namespace {

BlockStats blockStatsG;

std::size_t roundUp4(std::size_t len) { return (len + 3) & ~std::size_t{3}; }

// Padding in front of the header so that the caller's address is aligned.
std::size_t alignedPadding(std::size_t alignment) {
  return (alignment - kBlockHeaderSize % alignment) % alignment;
}

std::byte* headerOf(const void* block) {
  return static_cast<std::byte*>(const_cast<void*>(block)) - kBlockHeaderSize;
}

std::size_t storedLength(const std::byte* header) {
  std::size_t v;
  std::memcpy(&v, header + kBlockLengthOffset, sizeof v);
  return v;
}

// Writes the header of a fresh block and counts it; gives the caller's part.
void* openBlock(std::byte* header, std::size_t len, std::size_t flags, std::uint16_t alignment) {
  std::memset(header, 0, kBlockHeaderSize);
  const std::size_t stored = len | flags;
  std::memcpy(header + kBlockLengthOffset, &stored, sizeof stored);
  std::memcpy(header + kBlockAlignmentOffset, &alignment, sizeof alignment);
  blockStatsG.blocks.fetch_add(1);
  const std::size_t inUse = blockStatsG.inUse.fetch_add(len) + len;
  if (flags & kBlockMappedBit) blockStatsG.mappedInUse.fetch_add(len);
  std::size_t peak = blockStatsG.peak.load();
  while (inUse > peak && !blockStatsG.peak.compare_exchange_weak(peak, inUse)) {
  }
  return header + kBlockHeaderSize;
}

bool fitsWithHeader(std::size_t len, std::size_t extra) {
  return len <= SIZE_MAX - kBlockHeaderSize - extra - 3;
}

void reportFailure(const char* kind, std::size_t len, const char* label) {
  consolef("%s returns null: len=%lu in %s, total %u\n", kind, static_cast<unsigned long>(len), label,
           static_cast<unsigned>(blockStatsG.inUse.load()));
}

}  // namespace

const BlockStats& blockStats() { return blockStatsG; }

void* allocBlock(std::size_t len, const char* label) {
  if (fitsWithHeader(len, 0)) {
    len = roundUp4(len);
    if (auto* header = static_cast<std::byte*>(std::malloc(len + kBlockHeaderSize))) {
      return openBlock(header, len, 0, 0);
    }
  }
  reportFailure("Malloc", len, label);
  return nullptr;
}

void* callocBlock(std::size_t len, const char* label) {
  if (fitsWithHeader(len, 0)) {
    len = roundUp4(len);
    if (auto* header = static_cast<std::byte*>(std::calloc(1, len + kBlockHeaderSize))) {
      return openBlock(header, len, 0, 0);
    }
  }
  reportFailure("Calloc", len, label);
  return nullptr;
}

void* allocAlignedBlock(std::size_t len, std::size_t alignment, const char* label) {
  const bool validAlignment = alignment != 0 && alignment < 1024 && (alignment & (alignment - 1)) == 0;
  if (validAlignment && fitsWithHeader(len, alignment)) {
    len = roundUp4(len);
    const std::size_t padding = alignedPadding(alignment);
    if (auto* base = static_cast<std::byte*>(
            platform::alignedAlloc(len + padding + kBlockHeaderSize, alignment < 8 ? 8 : alignment))) {
      return openBlock(base + padding, len, kBlockAlignedBit, static_cast<std::uint16_t>(alignment));
    }
  }
  reportFailure("Malloc", len, label);
  return nullptr;
}

void* mapBlock(std::size_t len, const char* label) {
  if (fitsWithHeader(len, 0)) {
    len = roundUp4(len);
    if (auto* header = static_cast<std::byte*>(platform::mapPages(len + kBlockHeaderSize))) {
      return openBlock(header, len, kBlockMappedBit, 0);
    }
  }
  reportFailure("Malloc", len, label);
  return nullptr;
}

std::size_t blockLength(const void* block) {
  return storedLength(headerOf(block)) & ~(kBlockMappedBit | kBlockAlignedBit);
}

void freeBlock(void* block) {
  if (block == nullptr) {
    consolef("Attempt to free Ψ0 pointer\n");
    return;
  }
  std::byte* header = headerOf(block);
  const std::size_t stored = storedLength(header);
  const std::size_t len = stored & ~(kBlockMappedBit | kBlockAlignedBit);
  blockStatsG.blocks.fetch_sub(1);
  blockStatsG.inUse.fetch_sub(len);
  if (stored & kBlockMappedBit) {
    blockStatsG.mappedInUse.fetch_sub(len);
    if (!platform::unmapPages(header, len + kBlockHeaderSize)) consolef("  ★★★Couldn't unmap memory\n");
  } else if (stored & kBlockAlignedBit) {
    std::uint16_t alignment;
    std::memcpy(&alignment, header + kBlockAlignmentOffset, sizeof alignment);
    platform::alignedFree(header - alignedPadding(alignment));
  } else {
    std::free(header);
  }
}

}  // namespace sl::host
