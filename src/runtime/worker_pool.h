// A small pool of worker threads for loops over independent items: the
// caller hands it a count and a function of a contiguous range, the pool
// cuts the count into ranges and runs them on its threads and the calling
// one, and returns when all are done. What a range computes must depend on
// its items alone, so that the results are the same for every thread count.
// The workers start on the first loop that uses them and wait between loops.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "diagnostics/console.h"

namespace sl::runtime {

class WorkerPool {
 public:
  // threads <= 0: the machine's hardware threads.
  explicit WorkerPool(int threads = 1);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // The threads a loop runs on, the calling one included.
  int threads() const { return threads_; }
  // Sets them (n <= 0: the hardware threads) and gives the count in effect.
  int setThreads(int n);
  static int hardwareThreads();

  // The ranges [begin, end) a loop over count items is cut into: contiguous,
  // in order, at least grain items each but the last, a few per thread.
  std::size_t rangeCount(std::size_t count, std::size_t grain = 1) const;
  std::size_t rangeBegin(std::size_t count, std::size_t ranges, std::size_t r) const {
    return count / ranges * r + std::min(r, count % ranges);
  }

  // Calls fn(r, begin, end) for every range r of rangeCount(count, grain),
  // on any thread; the first exception by range order is thrown here once
  // all ranges are done. One thread, one range or a loop inside a loop runs
  // in order on the calling thread.
  template <class Fn>
  void forRanges(std::size_t count, std::size_t grain, Fn&& fn) {
    const std::size_t ranges = rangeCount(count, grain);
    if (ranges == 0) return;
    if (ranges == 1 || threads_ <= 1 || insideLoop()) {
      for (std::size_t r = 0; r < ranges; ++r) fn(r, rangeBegin(count, ranges, r), rangeBegin(count, ranges, r + 1));
      return;
    }
    const auto task = [&](std::size_t r) { fn(r, rangeBegin(count, ranges, r), rangeBegin(count, ranges, r + 1)); };
    run(ranges, Task{&task, [](const void* t, std::size_t r) { (*static_cast<decltype(&task)>(t))(r); }});
  }
  // The same with fn(begin, end).
  template <class Fn>
  void forEachRange(std::size_t count, std::size_t grain, Fn&& fn) {
    forRanges(count, grain, [&](std::size_t, std::size_t begin, std::size_t end) { fn(begin, end); });
  }

 private:
  struct Task {
    const void* context;
    void (*call)(const void*, std::size_t);
  };
  static bool insideLoop();
  void run(std::size_t ranges, Task task);
  void runRanges(std::unique_lock<std::mutex>& lock);
  void startWorkers(std::size_t count);
  void work(std::size_t index);

  int threads_ = 1;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  // The loop running, guarded by mutex_.
  Task task_{};
  std::size_t ranges_ = 0, next_ = 0, done_ = 0;
  std::size_t helpers_ = 0;  // the workers the loop may use
  std::vector<std::exception_ptr>* errors_ = nullptr;
  bool stop_ = false;
};

// forRanges with the console lines and message boxes of each range held back and written in
// range order once the ranges are done (or one of them threw): the lines
// come out as the loop run in order would write them.
template <class Fn>
void forRangesInLineOrder(WorkerPool& pool, std::size_t count, std::size_t grain, Fn&& fn) {
  std::vector<CapturedOutput> lines(pool.rangeCount(count, grain));
  const auto writeLines = [&] {
    for (const CapturedOutput& output : lines) output.replay();
  };
  try {
    pool.forRanges(count, grain, [&](std::size_t r, std::size_t begin, std::size_t end) {
      const ConsoleCapture capture(lines[r]);
      fn(r, begin, end);
    });
  } catch (...) {
    writeLines();
    throw;
  }
  writeLines();
}

}  // namespace sl::runtime
