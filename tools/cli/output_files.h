// The files a run writes, each written whole or not at all: under a
// temporary name beside its target, every write, the sync and the close
// checked, and renamed onto the target only once it is whole. A failed run
// removes its temporary files and nothing else.
#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

namespace sl::cli {

// A file that cannot be written: the message names the target (never the
// temporary file) and the system's reason.
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Before any work: `target` is absent or a regular file (a folder, a device
// or a pipe there is an error, as renaming onto it would remove or bypass
// it), and its folder exists and takes files. `what` names the option.
void checkTarget(const std::filesystem::path& target, const std::string& what);

class PendingFile {
 public:
  // Makes the temporary file `TARGET.part-PID`; throws OutputError.
  explicit PendingFile(std::filesystem::path target);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  const std::filesystem::path& target() const { return target_; }
  std::ostream& stream();
  // Writes out what the stream holds, syncs and closes the file; throws
  // OutputError when any of it failed, a full disk among them.
  void finish();
  // Renames the finished file onto its target; throws OutputError.
  void commit();

 private:
  class Buffer;
  std::filesystem::path target_, temporary_;
  std::unique_ptr<Buffer> buffer_;
  std::unique_ptr<std::ostream> stream_;
  bool finished_ = false, committed_ = false;
};

}  // namespace sl::cli
