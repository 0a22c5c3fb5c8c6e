/*
 * Loads a shared library through the Windows loader or dlopen and fills tables of typed function
 * pointers from it by export name. The constructor opens the file, and both table builders look
 * names up through the handle it keeps. The pointers lead into the loaded library, so a table must
 * not be called after its ExportLibrary is destroyed.
 */
#include "tools/sample/export_library.h"

#include <stdexcept>
#include <type_traits>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace sl::sample {
namespace {

#if defined(_WIN32)
void* openLibrary(const std::string& path) { return reinterpret_cast<void*>(LoadLibraryA(path.c_str())); }
void closeLibrary(void* handle) { FreeLibrary(reinterpret_cast<HMODULE>(handle)); }
void* findExport(void* handle, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle), name));
}
std::string loadError() { return "error " + std::to_string(GetLastError()); }
#else
// RTLD_NOW makes unresolved symbols fail here rather than at a first call; RTLD_LOCAL keeps the
// library's symbols from resolving those of libraries loaded later.
void* openLibrary(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }
void closeLibrary(void* handle) { dlclose(handle); }
void* findExport(void* handle, const char* name) { return dlsym(handle, name); }
std::string loadError() {
  const char* reason = dlerror();
  // dlerror gives null when no error is pending, and a std::string must not be built from null.
  return reason != nullptr ? reason : "unknown reason";
}
#endif

}  // namespace

ExportLibrary::ExportLibrary(const std::string& path) : handle_(openLibrary(path)) {
  if (handle_ == nullptr) throw std::runtime_error("cannot load " + path + ": " + loadError());
}

// A constructor that threw never gets here, so the handle is not null.
ExportLibrary::~ExportLibrary() { closeLibrary(handle_); }

void* ExportLibrary::find(const char8_t* name) const {
  return findExport(handle_, reinterpret_cast<const char*>(name));
}

ExportTable ExportLibrary::exports() const {
  ExportTable table;
  std::string missing;
  forEachExport(table, [&](const char8_t* name, auto& entry) {
    entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(find(name));
    // Collects names instead of stopping at the first, so two absent exports A and B read "A, B".
    if (entry == nullptr) missing += (missing.empty() ? "" : ", ") + std::string(reinterpret_cast<const char*>(name));
  });
  if (!missing.empty()) throw std::runtime_error("the library lacks " + missing);
  // Looked up after the check, so these two may stay null and callers must test them.
  table.setThreads = reinterpret_cast<decltype(table.setThreads)>(find(u8"iΔ线程数"));
  table.selectHostVersion = reinterpret_cast<decltype(table.selectHostVersion)>(find(u8"iΔ宿主版本"));
  return table;
}

PlainExportTable ExportLibrary::plainExports() const {
  PlainExportTable table;
  std::string missing;
  forEachPlainExport(table, [&](const char8_t* name, auto& entry) {
    entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(find(name));
    if (entry == nullptr) missing += (missing.empty() ? "" : ", ") + std::string(reinterpret_cast<const char*>(name));
  });
  // Every name forEachPlainExport passes is required.
  if (!missing.empty()) throw std::runtime_error("the library lacks " + missing);
  return table;
}

}  // namespace sl::sample
