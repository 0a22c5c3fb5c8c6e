/*
 * Allocates and frees memory blocks whose header follows the layout of the active host build. A
 * request is checked for overflow and rounded up, the platform supplies the memory, and openBlock
 * writes the header and adds the block to the shared atomic counters. Freeing reads length and
 * kind back from that header to find the address and the release call the block needs. The layout
 * is looked up anew on each call, so the host build must not change while blocks are live.
 */
#include "host/block_allocator.h"

#include <cstdint>
#include <cstring>

#include "diagnostics/console.h"
#include "host/host_build.h"
#include "platform/platform.h"

namespace sl::host {
namespace {

BlockStats blockStatsG;

// Where a build's allocator keeps what it reads back, relative to the
// header's start.
struct BlockLayout {
  std::size_t plainHeader;    // header of a plain block
  std::size_t alignedHeader;  // header of an aligned block
  std::size_t lengthFromEnd;  // the length's distance back from the block
  std::size_t alignmentFromEnd;
  std::size_t mappedBit;      // 0: no mapped blocks
  std::size_t alignedBit;
  bool wholeAlignmentPadding;  // a whole alignment in front where the header fits it
};

// Distances count back from the caller's address: the guarded length sits at 56 - 48 = 8 and the
// alignment at 56 - 2 = 54; in an aligned release block they sit at 16 - 8 = 8 and 16 - 16 = 0.
constexpr BlockLayout kGuardedLayout{56, 56, 48, 2, 1, 2, false};
constexpr BlockLayout kReleaseLayout{8, 16, 8, 16, 0, 1, true};

const BlockLayout& activeLayout() {
  return activeHostBuild() == HostBuild::blender280 ? kGuardedLayout : kReleaseLayout;
}

// Keeps the two low bits of a length clear, since the kind bits are stored there: 10 becomes 12.
std::size_t roundUp4(std::size_t len) { return (len + 3) & ~std::size_t{3}; }

// Padding in front of the header so that the caller's address is aligned,
// as the build's allocator computes it again when it frees the block.
std::size_t alignedPadding(const BlockLayout& layout, std::size_t alignment) {
  // For alignment 16 the guarded header leaves a rest of 8 and gets 8 bytes of padding, so the
  // block starts at 64. The release header leaves no rest and still gets a whole 16, so its block
  // starts at 32.
  const std::size_t rest = layout.alignedHeader % alignment;
  return layout.wholeAlignmentPadding ? alignment - rest : (alignment - rest) % alignment;
}

std::size_t readWord(const void* block, std::size_t back) {
  std::size_t v;
  std::memcpy(&v, static_cast<const std::byte*>(block) - back, sizeof v);
  return v;
}

std::size_t kindBits(const BlockLayout& layout) { return layout.mappedBit | layout.alignedBit; }

// Writes the header of a fresh block and counts it; gives the caller's part.
void* openBlock(const BlockLayout& layout, std::byte* header, std::size_t headerSize, std::size_t len,
                std::size_t flags, std::uint16_t alignment) {
  // Only two bytes of the alignment are written below, so the rest of its field must already be
  // zero.
  std::memset(header, 0, headerSize);
  std::byte* block = header + headerSize;
  const std::size_t stored = len | flags;
  std::memcpy(block - layout.lengthFromEnd, &stored, sizeof stored);
  if (flags & layout.alignedBit) std::memcpy(block - layout.alignmentFromEnd, &alignment, sizeof alignment);
  blockStatsG.blocks.fetch_add(1);
  const std::size_t inUse = blockStatsG.inUse.fetch_add(len) + len;
  if (layout.mappedBit != 0 && (flags & layout.mappedBit)) blockStatsG.mappedInUse.fetch_add(len);
  std::size_t peak = blockStatsG.peak.load();
  // A failed exchange reloads peak, so the loop ends once this total is stored or another thread
  // has stored one at least as large.
  while (inUse > peak && !blockStatsG.peak.compare_exchange_weak(peak, inUse)) {
  }
  return block;
}

bool fitsWithHeader(std::size_t len, std::size_t extra) {
  // The guarded header is the larger one, so it bounds both layouts; the 3 covers the rounding.
  // Subtracting from SIZE_MAX keeps the test itself from wrapping.
  return len <= SIZE_MAX - kGuardedLayout.alignedHeader - extra - 3;
}

void reportFailure(const char* kind, std::size_t len, const char* label) {
  consolef("%s returns null: len=%lu in %s, total %u\n", kind, static_cast<unsigned long>(len), label,
           static_cast<unsigned>(blockStatsG.inUse.load()));
}

// A plain block from malloc or calloc.
void* plainBlock(std::size_t len, bool zeroed, const char* kind, const char* label) {
  const BlockLayout& layout = activeLayout();
  if (fitsWithHeader(len, 0)) {
    len = roundUp4(len);
    const std::size_t total = len + layout.plainHeader;
    if (auto* header = static_cast<std::byte*>(zeroed ? platform::hostCalloc(total) : platform::hostMalloc(total))) {
      return openBlock(layout, header, layout.plainHeader, len, 0, 0);
    }
  }
  reportFailure(kind, len, label);
  return nullptr;
}

}  // namespace

const BlockStats& blockStats() { return blockStatsG; }

void* allocBlock(std::size_t len, const char* label) { return plainBlock(len, false, "Malloc", label); }

void* callocBlock(std::size_t len, const char* label) { return plainBlock(len, true, "Calloc", label); }

void* allocAlignedBlock(std::size_t len, std::size_t alignment, const char* label) {
  const BlockLayout& layout = activeLayout();
  const bool validAlignment = alignment != 0 && alignment < 1024 && (alignment & (alignment - 1)) == 0;
  if (validAlignment && fitsWithHeader(len, alignment)) {
    len = roundUp4(len);
    const std::size_t padding = alignedPadding(layout, alignment);
    // The platform is asked for at least 8, but the padding and the header use the caller's
    // alignment, from which freeBlock computes the same padding.
    if (auto* base = static_cast<std::byte*>(
            platform::alignedAlloc(len + padding + layout.alignedHeader, alignment < 8 ? 8 : alignment))) {
      return openBlock(layout, base + padding, layout.alignedHeader, len, layout.alignedBit,
                       static_cast<std::uint16_t>(alignment));
    }
  }
  reportFailure("Malloc", len, label);
  return nullptr;
}

void* mapBlock(std::size_t len, const char* label) {
  const BlockLayout& layout = activeLayout();
  // Without a mapped bit the header could not tell freeBlock to unmap, so a zeroed plain block is
  // made instead.
  if (layout.mappedBit == 0) return plainBlock(len, true, "Malloc", label);
  if (fitsWithHeader(len, 0)) {
    len = roundUp4(len);
    if (auto* header = static_cast<std::byte*>(platform::mapPages(len + layout.plainHeader))) {
      return openBlock(layout, header, layout.plainHeader, len, layout.mappedBit, 0);
    }
  }
  reportFailure("Malloc", len, label);
  return nullptr;
}

std::size_t blockLength(const void* block) {
  const BlockLayout& layout = activeLayout();
  return readWord(block, layout.lengthFromEnd) & ~kindBits(layout);
}

void freeBlock(void* block) {
  if (block == nullptr) {
    consolef("Attempt to free Ψ0 pointer\n");
    return;
  }
  const BlockLayout& layout = activeLayout();
  const std::size_t stored = readWord(block, layout.lengthFromEnd);
  const std::size_t len = stored & ~kindBits(layout);
  blockStatsG.blocks.fetch_sub(1);
  blockStatsG.inUse.fetch_sub(len);
  auto* bytes = static_cast<std::byte*>(block);
  // Bit 0 means mapped in the guarded layout but aligned in the release one, so the bits are
  // tested through the layout.
  if (layout.mappedBit != 0 && (stored & layout.mappedBit)) {
    blockStatsG.mappedInUse.fetch_sub(len);
    if (!platform::unmapPages(bytes - layout.plainHeader, len + layout.plainHeader)) {
      consolef("  ★★★Couldn't unmap memory\n");
    }
  } else if (stored & layout.alignedBit) {
    std::uint16_t alignment;
    std::memcpy(&alignment, bytes - layout.alignmentFromEnd, sizeof alignment);
    // Steps back over header and padding to the address the platform gave: 56 + 8 = 64 bytes for a
    // guarded block aligned to 16.
    platform::alignedFree(bytes - layout.alignedHeader - alignedPadding(layout, alignment));
  } else {
    platform::hostFree(bytes - layout.plainHeader);
  }
}

}  // namespace sl::host
