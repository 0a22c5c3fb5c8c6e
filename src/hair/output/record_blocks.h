// Writing a host array of records in place: the byte where a field of its
// first record lies (the others follow one record size apart), and walks
// over its records that have each block's pages given their memory just
// before the block is written. The host hands the strip mesh fresh zeroed
// arrays whose every page would otherwise fault at its first write; prepared
// a block at a time, the writes land on pages still in cache.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "host/records.h"
#include "platform/platform.h"
#include "runtime/worker_pool.h"

namespace sl::hair {

template <class Rec, class FieldT>
std::byte* firstField(host::Ref<Rec> array, FieldT field) {
  return reinterpret_cast<std::byte*>(array.fieldAddr(field));
}

// Small enough that a block stays in the core's own cache while it is written.
inline constexpr std::size_t kWriteBlockBytes = std::size_t{128} << 10;
// How far past a block its preparation reaches, so that the page the next
// block begins on is prepared whole: the page size where the system has one.
inline constexpr std::size_t kWriteBlockMargin = 4096;

// Blocks a thread takes at a time.
inline constexpr std::size_t kBlocksPerRange = 4;

// Calls write(begin, end) over consecutive blocks of the records [0, n) of
// the array, each block's bytes (and the margin past it, within the n
// records) prepared first; the bytes themselves are left to write. With a
// pool, ranges of blocks run on its threads, each thread writing records of
// its own.
// The elements are `stride` bytes apart from `first` on.
template <class Write>
void writeInBlocks(runtime::WorkerPool* pool, std::uint64_t first, std::size_t stride, std::size_t n, Write&& write) {
  const std::size_t perBlock = std::max<std::size_t>(1, kWriteBlockBytes / stride);
  const auto writeBlocks = [&](std::size_t firstBlock, std::size_t endBlock) {
    // A copy of its own: the record bytes written may alias anything that
    // the loop reaches through memory, the write's captures included, which
    // would then be read again for every record; a copy's stay in registers.
    const std::decay_t<Write> writeOwn(write);
    for (std::size_t b = firstBlock; b < endBlock; ++b) {
      const std::size_t begin = b * perBlock;
      const std::size_t end = std::min(n, begin + perBlock);
      const std::size_t bytes = std::min((end - begin) * stride + kWriteBlockMargin, (n - begin) * stride);
      platform::prepareForWriting(reinterpret_cast<void*>(first + begin * stride), bytes);
      writeOwn(begin, end);
    }
  };
  const std::size_t blocks = (n + perBlock - 1) / perBlock;
  if (pool == nullptr || pool->threads() <= 1) {
    writeBlocks(0, blocks);
  } else {
    pool->forEachRange(blocks, kBlocksPerRange, writeBlocks);
  }
}

template <class Rec, class Write>
void writeInBlocks(runtime::WorkerPool* pool, host::Ref<Rec> array, std::size_t n, Write&& write) {
  writeInBlocks(pool, array.addr(), host::recordSize<Rec>(), n, write);
}

// A plain array of values (the named attributes of a mesh from 4.0 on).
template <class T, class Write>
void writeInBlocks(runtime::WorkerPool* pool, T* array, std::size_t n, Write&& write) {
  writeInBlocks(pool, reinterpret_cast<std::uint64_t>(array), sizeof(T), n, write);
}

// Items a thread checks at a time, before a write.
inline constexpr std::size_t kCheckedPerRange = std::size_t{1} << 18;

// Whether test(begin, end) holds for every range of [0, n), the ranges on
// the pool's threads. Each answer is a range's own; together they are the
// same for every thread count.
template <class Test>
bool holdsForAll(runtime::WorkerPool* pool, std::size_t n, Test&& test) {
  if (pool == nullptr || pool->threads() <= 1 || n <= kCheckedPerRange) return test(std::size_t{0}, n);
  std::vector<std::uint8_t> held(pool->rangeCount(n, kCheckedPerRange), 1);
  pool->forRanges(n, kCheckedPerRange,
                  [&](std::size_t r, std::size_t begin, std::size_t end) { held[r] = test(begin, end) ? 1 : 0; });
  return std::find(held.begin(), held.end(), 0) == held.end();
}

// The same for writes that go through the array in an order of their own
// (one host polygon's corners after the other's): before writing records,
// the block they begin is prepared, unless the last one prepared holds them.
class BlockPreparer {
 public:
  BlockPreparer(std::uint64_t first, std::size_t stride, std::size_t n)
      : first_(first), n_(n), stride_(stride), perBlock_(std::max<std::size_t>(1, kWriteBlockBytes / stride_)) {}
  template <class Rec>
  BlockPreparer(host::Ref<Rec> array, std::size_t n) : BlockPreparer(array.addr(), host::recordSize<Rec>(), n) {}

  // Before writing the records [begin, end) of the n.
  void before(std::size_t begin, std::size_t end) {
    if (begin >= begin_ && end <= end_) return;
    begin_ = std::min(begin, n_);
    end_ = std::min(n_, std::max(end, begin_ + perBlock_));
    const std::size_t bytes = std::min((end_ - begin_) * stride_ + kWriteBlockMargin, (n_ - begin_) * stride_);
    platform::prepareForWriting(reinterpret_cast<void*>(first_ + begin_ * stride_), bytes);
  }

 private:
  std::uint64_t first_;
  std::size_t n_, stride_, perBlock_;
  std::size_t begin_ = 0, end_ = 0;  // the block prepared last
};

}  // namespace sl::hair
