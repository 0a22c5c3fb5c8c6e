// Preparing a block for writing: the bytes stay as they are, on every
// system; on Linux the pages wholly inside a fresh block are in memory
// afterwards and the pages it shares with its neighbours are not touched.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/platform.h"

#if !defined(_WIN32)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace sl::test {
namespace {

TEST(PrepareForWriting, LeavesTheBytesAsTheyAreAndTakesNullAndSmallBlocks) {
  std::vector<unsigned char> block(5 * 4096 + 123);
  for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<unsigned char>(i * 7 + 1);
  const std::vector<unsigned char> before = block;
  platform::prepareForWriting(block.data() + 3, block.size() - 3);
  platform::prepareForWriting(block.data(), 10);
  platform::prepareForWriting(nullptr, 1 << 20);
  platform::prepareForWriting(block.data(), 0);
  EXPECT_EQ(block, before);
}

#if !defined(_WIN32)
// Whether this kernel populates pages on advice; older ones refuse it.
bool kernelPopulates(void* page, std::size_t size) {
#ifdef MADV_POPULATE_WRITE
  return madvise(page, size, MADV_POPULATE_WRITE) == 0;
#else
  static_cast<void>(page);
  static_cast<void>(size);
  return false;
#endif
}

TEST(PrepareForWriting, GivesTheWholePagesInsideAFreshBlockTheirMemory) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  constexpr std::size_t kPages = 16;
  void* mapped = mmap(nullptr, (kPages + 1) * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(mapped, MAP_FAILED);
  auto* bytes = static_cast<unsigned char*>(mapped);
  if (!kernelPopulates(bytes + kPages * page, page)) {
    munmap(mapped, (kPages + 1) * page);
    GTEST_SKIP() << "the kernel does not populate pages on advice";
  }
  // Pages 3 and 9 are in memory already, with data; the block starts inside
  // page 1 and ends inside page 14.
  bytes[3 * page + 5] = 42;
  bytes[9 * page] = 43;
  platform::prepareForWriting(bytes + page + 100, 13 * page);

  std::vector<unsigned char> resident(kPages);
  ASSERT_EQ(mincore(mapped, kPages * page, resident.data()), 0);
  for (std::size_t p = 0; p < kPages; ++p) EXPECT_EQ(resident[p] & 1, p >= 2 && p <= 13 ? 1 : 0) << "page " << p;
  for (std::size_t i = 0; i < kPages * page; ++i) {
    const int expected = i == 3 * page + 5 ? 42 : i == 9 * page ? 43 : 0;
    ASSERT_EQ(bytes[i], expected) << "byte " << i;
  }
  munmap(mapped, (kPages + 1) * page);
}
#endif

}  // namespace
}  // namespace sl::test
