// The shipped library loaded from its file, and its exports found by their
// UTF-8 names, as the add-on finds them.
#pragma once

#include <string>

#include "tools/sample/call_order.h"
#include "tools/sample/plain_route.h"

namespace sl::sample {

class ExportLibrary {
 public:
  // Throws std::runtime_error with the loader's reason.
  explicit ExportLibrary(const std::string& path);
  ~ExportLibrary();
  ExportLibrary(const ExportLibrary&) = delete;
  ExportLibrary& operator=(const ExportLibrary&) = delete;

  // Every export of the request; throws std::runtime_error naming the
  // exports the library does not have (the thread count may be missing).
  ExportTable exports() const;
  // The plain-array exports; throws as exports() does.
  PlainExportTable plainExports() const;

 private:
  void* find(const char8_t* name) const;
  void* handle_;
};

}  // namespace sl::sample
