#include "runtime/worker_pool.h"

#include <algorithm>

namespace sl::runtime {
namespace {

// Ranges per thread: enough to even out ranges of unequal cost.
constexpr std::size_t kRangesPerThread = 4;
// More threads than any machine the library serves has cores.
constexpr int kMostThreads = 256;

thread_local bool tInsideLoop = false;

// Marks the running thread as inside a loop for its lifetime.
struct InsideLoop {
  bool before = tInsideLoop;
  InsideLoop() { tInsideLoop = true; }
  ~InsideLoop() { tInsideLoop = before; }
};

}  // namespace

WorkerPool::WorkerPool(int threads) { setThreads(threads); }

WorkerPool::~WorkerPool() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

int WorkerPool::hardwareThreads() {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int>(std::min<unsigned>(n, kMostThreads));
}

int WorkerPool::setThreads(int n) {
  threads_ = n <= 0 ? hardwareThreads() : std::min(n, kMostThreads);
  return threads_;
}

bool WorkerPool::insideLoop() { return tInsideLoop; }

std::size_t WorkerPool::rangeCount(std::size_t count, std::size_t grain) const {
  if (count == 0) return 0;
  const std::size_t most = (count + std::max<std::size_t>(grain, 1) - 1) / std::max<std::size_t>(grain, 1);
  const std::size_t wanted = threads_ <= 1 ? 1 : static_cast<std::size_t>(threads_) * kRangesPerThread;
  return std::min(most, wanted);
}

void WorkerPool::startWorkers(std::size_t count) {
  while (workers_.size() < count) workers_.emplace_back([this, index = workers_.size()] { work(index); });
}

// Takes ranges of the running loop until none is left; the lock is held
// between ranges.
void WorkerPool::runRanges(std::unique_lock<std::mutex>& lock) {
  while (next_ < ranges_) {
    const std::size_t r = next_++;
    const Task task = task_;
    std::vector<std::exception_ptr>* errors = errors_;
    lock.unlock();
    try {
      task.call(task.context, r);
    } catch (...) {
      (*errors)[r] = std::current_exception();
    }
    lock.lock();
    if (++done_ == ranges_) finished_.notify_all();
  }
}

void WorkerPool::work(std::size_t index) {
  const InsideLoop inside;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this, index] { return stop_ || (next_ < ranges_ && index < helpers_); });
    if (stop_) return;
    runRanges(lock);
  }
}

void WorkerPool::run(std::size_t ranges, Task task) {
  startWorkers(static_cast<std::size_t>(threads_ - 1));
  std::vector<std::exception_ptr> errors(ranges);
  {
    const InsideLoop inside;
    std::unique_lock lock(mutex_);
    task_ = task;
    helpers_ = static_cast<std::size_t>(threads_ - 1);
    errors_ = &errors;
    ranges_ = ranges;
    next_ = 0;
    done_ = 0;
    wake_.notify_all();
    runRanges(lock);
    finished_.wait(lock, [&] { return done_ == ranges_; });
    ranges_ = next_ = done_ = 0;
    errors_ = nullptr;
  }
  for (const std::exception_ptr& e : errors) {
    if (e) std::rethrow_exception(e);
  }
}

}  // namespace sl::runtime
