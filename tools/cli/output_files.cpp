/*
 * Writes output through a temporary file that a rename puts in the target's place. Bytes go from
 * the caller's stream into a 64 KiB block and from there to a file descriptor, and the first error
 * the system reports is kept until finish() turns it into an exception. Callers write to stream()
 * and then call commit(), which runs finish() itself.
 */
#include "tools/cli/output_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <streambuf>
#include <vector>

namespace sl::cli {

namespace fs = std::filesystem;

namespace {

std::string reason(int error) { return std::strerror(error); }

std::string describeType(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

}  // namespace

// Writes to a file descriptor in blocks; the first failure is kept and
// every later write fails too, so that the stream goes bad at once.
class PendingFile::Buffer : public std::streambuf {
 public:
  explicit Buffer(int fd) : fd_(fd), block_(1 << 16) { setp(block_.data(), block_.data() + block_.size()); }
  ~Buffer() override {
    if (fd_ >= 0) ::close(fd_);
  }
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;

  int error() const { return error_; }

  // Writes out the rest, syncs and closes: the system's error, or 0.
  int close() {
    drain();
    // EINVAL is let pass because fsync gives it for a file that does not support syncing, not for
    // lost data. After a failed drain the sync is skipped, but the descriptor is still closed.
    if (error_ == 0 && ::fsync(fd_) != 0 && errno != EINVAL) error_ = errno;
    if (::close(fd_) != 0 && error_ == 0) error_ = errno;
    fd_ = -1;
    return error_;
  }

 protected:
  int_type overflow(int_type c) override {
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override { return drain() ? 0 : -1; }

 private:
  bool drain() {
    const char* at = pbase();
    while (error_ == 0 && at < pptr()) {
      // write may take only part of the bytes, so the loop goes on from where it stopped and
      // repeats a call that a signal interrupted.
      const ssize_t n = ::write(fd_, at, static_cast<std::size_t>(pptr() - at));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) error_ = errno;
      // A write of zero bytes sets no errno and could repeat forever, so it counts as an I/O
      // error.
      if (n == 0) error_ = EIO;
      if (n > 0) at += n;
    }
    setp(block_.data(), block_.data() + block_.size());
    return error_ == 0;
  }

  int fd_;
  std::vector<char> block_;
  int error_ = 0;
};

void checkTarget(const fs::path& target, const std::string& what) {
  const std::string named = what + " " + target.string();
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) throw OutputError(named + ": " + describeType(info.st_mode) + " is there");
  } else if (errno != ENOENT) {
    throw OutputError(named + ": " + reason(errno));
  }
  // A bare name such as out.png has an empty parent path, which stat would refuse, so the current
  // folder stands in.
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  if (::stat(folder.c_str(), &info) != 0) throw OutputError(named + ": cannot write into " + folder.string() + ": " + reason(errno));
  if (!S_ISDIR(info.st_mode)) throw OutputError(named + ": " + folder.string() + " is not a folder");
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    throw OutputError(named + ": cannot write into " + folder.string() + ": " + reason(errno));
}

PendingFile::PendingFile(fs::path target) : target_(std::move(target)) {
  temporary_ = target_;
  temporary_ += ".part-" + std::to_string(::getpid());
  // O_EXCL refuses a name that exists, so a second PendingFile for the same target in this process
  // throws instead of sharing the temporary file.
  const int fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) throw OutputError(target_.string() + ": cannot be written: " + reason(errno));
  buffer_ = std::make_unique<Buffer>(fd);
  stream_ = std::make_unique<std::ostream>(buffer_.get());
}

PendingFile::~PendingFile() {
  // The stream holds a pointer to the buffer, so it goes first.
  stream_.reset();
  buffer_.reset();
  if (!committed_) ::unlink(temporary_.c_str());
}

std::ostream& PendingFile::stream() { return *stream_; }

void PendingFile::finish() {
  if (finished_) return;
  stream_->flush();
  finished_ = true;
  if (const int error = buffer_->close(); error != 0)
    throw OutputError(target_.string() + ": cannot be written: " + reason(error));
  if (!*stream_) throw OutputError(target_.string() + ": cannot be written");
}

void PendingFile::commit() {
  finish();
  // The temporary file lies in the target's own folder, so the rename replaces the target in one
  // step without copying.
  if (::rename(temporary_.c_str(), target_.c_str()) != 0)
    throw OutputError(target_.string() + ": cannot be written: " + reason(errno));
  committed_ = true;
}

}  // namespace sl::cli
