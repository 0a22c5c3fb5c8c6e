// Blocks handed to the host: header layout, statistics and failure messages.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(_WIN32)
#include <windows.h>
#endif

#include "host/block_allocator.h"
#include "host/host_build.h"
#include "tests/support/capture.h"

namespace sl::host {
namespace {

// Where each build's allocator reads a block's length and alignment back,
// and its kind bits: 2.80's guarded 56-byte header, 3.4's release header.
struct HostHeader {
  std::ptrdiff_t lengthAt, alignmentAt;
  std::uint64_t mappedBit, alignedBit;
};

HostHeader hostHeader() {
  return activeHostBuild() == HostBuild::blender280 ? HostHeader{-56 + 8, -56 + 54, 1, 2}
                                                    : HostHeader{-8, -16, 0, 1};
}

std::uint64_t headerLength(const void* block) {
  std::uint64_t v;
  std::memcpy(&v, static_cast<const std::byte*>(block) + hostHeader().lengthAt, sizeof v);
  return v;
}

std::uint16_t headerAlignment(const void* block) {
  std::uint16_t v;
  std::memcpy(&v, static_cast<const std::byte*>(block) + hostHeader().alignmentAt, sizeof v);
  return v;
}

TEST(BlockAllocator, HeaderCarriesRoundedLengthAndKindBits) {
  void* plain = allocBlock(10, "plain");
  void* zeroed = callocBlock(7, "zeroed");
  void* aligned = allocAlignedBlock(5, 64, "aligned");
  void* mapped = mapBlock(4096, "mapped");
  ASSERT_TRUE(plain && zeroed && aligned && mapped);

  const HostHeader h = hostHeader();
  EXPECT_EQ(headerLength(plain), 12u);
  EXPECT_EQ(headerLength(zeroed), 8u);
  EXPECT_EQ(headerLength(aligned), 8u | h.alignedBit);
  EXPECT_EQ(headerAlignment(aligned), 64u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned) % 64, 0u);
  EXPECT_EQ(headerLength(mapped), 4096u | h.mappedBit);
  EXPECT_EQ(blockLength(aligned), 8u);

  const auto* bytes = static_cast<const unsigned char*>(zeroed);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(bytes[i], 0) << i;
  std::memset(aligned, 0xAB, 8);  // the whole rounded length is the caller's

  for (void* b : {plain, zeroed, aligned, mapped}) freeBlock(b);
}

// The host frees a plain block with its own free(), at the start of the
// header its build's allocator writes: the block must come from the host's
// C runtime heap (on Windows not this library's, under wine not even the
// process heap).
TEST(BlockAllocator, TheHostsOwnFreeTakesAPlainBlock) {
  const std::size_t header = activeHostBuild() == HostBuild::blender280 ? 56 : 8;
  auto* block = static_cast<std::byte*>(allocBlock(24, "freed by the host"));
  ASSERT_NE(block, nullptr);
#if defined(_WIN32)
  const HMODULE runtime = GetModuleHandleW(L"ucrtbase.dll");
  ASSERT_NE(runtime, nullptr);
  const auto heapOf = reinterpret_cast<std::intptr_t (*)()>(
      reinterpret_cast<void (*)()>(GetProcAddress(runtime, "_get_heap_handle")));
  const auto hostFree = reinterpret_cast<void (*)(void*)>(reinterpret_cast<void (*)()>(GetProcAddress(runtime, "free")));
  ASSERT_TRUE(heapOf != nullptr && hostFree != nullptr);
  EXPECT_EQ(HeapSize(reinterpret_cast<HANDLE>(heapOf()), 0, block - header), header + 24);
  hostFree(block - header);
#else
  std::free(block - header);  // the sanitizer build checks it is the start of a heap block
#endif
}

TEST(BlockAllocator, StatisticsFollowEveryBlock) {
  const BlockStats& s = blockStats();
  const unsigned blocks = s.blocks;
  const std::size_t inUse = s.inUse;
  const std::size_t mapped = s.mappedInUse;

  void* a = allocBlock(100, "a");
  void* m = mapBlock(50, "m");
  EXPECT_EQ(s.blocks, blocks + 2);
  EXPECT_EQ(s.inUse, inUse + 100 + 52);
  // Blender 3.4's allocator maps no blocks: they are plain ones.
  EXPECT_EQ(s.mappedInUse, mapped + (hostHeader().mappedBit != 0 ? 52 : 0));
  EXPECT_GE(s.peak, inUse + 152);

  freeBlock(a);
  freeBlock(m);
  EXPECT_EQ(s.blocks, blocks);
  EXPECT_EQ(s.inUse, inUse);
  EXPECT_EQ(s.mappedInUse, mapped);
}

TEST(BlockAllocator, FailuresPrintAndGiveNull) {
  test::Capture cap;
  const std::size_t huge = SIZE_MAX - 8;
  EXPECT_EQ(allocBlock(huge, "huge plain"), nullptr);
  EXPECT_NE(cap.takeConsole().find(" in huge plain, total "), std::string::npos);
  EXPECT_EQ(callocBlock(huge, "huge zeroed"), nullptr);
  EXPECT_EQ(cap.takeConsole().rfind("Calloc returns null: len=", 0), 0u);
  EXPECT_EQ(allocAlignedBlock(16, 1024, "too aligned"), nullptr);
  EXPECT_EQ(cap.takeConsole().rfind("Malloc returns null: len=16 in too aligned, total ", 0), 0u);
  EXPECT_EQ(allocAlignedBlock(16, 24, "not a power of two"), nullptr);
  EXPECT_EQ(cap.takeConsole().rfind("Malloc returns null: len=16 in not a power of two", 0), 0u);

  freeBlock(nullptr);
  EXPECT_EQ(cap.takeConsole(), "Attempt to free Ψ0 pointer\n");
}

}  // namespace
}  // namespace sl::host
