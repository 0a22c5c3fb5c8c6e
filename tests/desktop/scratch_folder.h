// A fresh folder under the system's temporary folder for one test, removed
// with everything in it afterwards.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

namespace sl::test {

class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name) {
    static std::atomic<int> serial{0};
    path_ = std::filesystem::temp_directory_path() /
            ("strandloom-" + name + "-" + std::to_string(processId()) + "-" + std::to_string(serial++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The folder as narrow text with the platform's separator at the end.
  std::string text() const { return (path_ / "").string(); }

 private:
  static long processId();
  std::filesystem::path path_;
};

}  // namespace sl::test
