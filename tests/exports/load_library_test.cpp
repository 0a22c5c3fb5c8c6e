// The shipped library loads into a fresh process by itself and answers by
// its UTF-8 export names, as the add-on calls it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

#if defined(_WIN32)
// Tests run under wine, where the Unix root is drive Z:.
std::string libraryPath() {
  std::string path = STRANDLOOM_LIBRARY_PATH;
  if (!path.empty() && path[0] == '/') {
    for (char& c : path) c = c == '/' ? '\\' : c;
    path = "Z:" + path;
  }
  return path;
}

struct Library {
  HMODULE handle = LoadLibraryA(libraryPath().c_str());
  ~Library() {
    if (handle) FreeLibrary(handle);
  }
  void* find(const char* name) const { return reinterpret_cast<void*>(GetProcAddress(handle, name)); }
};
#else
struct Library {
  void* handle = dlopen(STRANDLOOM_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
  ~Library() {
    if (handle) dlclose(handle);
  }
  void* find(const char* name) const { return dlsym(handle, name); }
};
#endif

TEST(LoadLibrary, AnswersByUtf8ExportNames) {
  Library lib;
  ASSERT_NE(lib.handle, nullptr);
  using AsPointer = std::int32_t (*)(std::int32_t);
  auto asPointer = reinterpret_cast<AsPointer>(lib.find("as_pointer"));
  ASSERT_NE(asPointer, nullptr);
  EXPECT_EQ(asPointer(-7), -7);
  EXPECT_NE(lib.find(reinterpret_cast<const char*>(u8"bl版本")), nullptr);
  using GetData = std::int32_t (*)();
  auto getData = reinterpret_cast<GetData>(lib.find("iGetData"));
  ASSERT_NE(getData, nullptr);
  EXPECT_EQ(getData(), -1);
  EXPECT_EQ(lib.find("printSharedData"), nullptr);  // internal names stay hidden
}

#if defined(_WIN32)
// The shared section of the loaded DLL is shared between processes and
// mapped without write access.
TEST(LoadLibrary, SharedSectionIsSharedAndReadOnly) {
  Library lib;
  ASSERT_NE(lib.handle, nullptr);
  const auto* base = reinterpret_cast<const unsigned char*>(lib.handle);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + dos->e_lfanew);
  const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
  const IMAGE_SECTION_HEADER* shared = nullptr;
  for (unsigned i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
    if (std::string(reinterpret_cast<const char*>(section[i].Name), 8).rfind("ZOZA_sha", 0) == 0) shared = &section[i];
  }
  ASSERT_NE(shared, nullptr);
  EXPECT_TRUE(shared->Characteristics & IMAGE_SCN_MEM_SHARED);
  EXPECT_FALSE(shared->Characteristics & IMAGE_SCN_MEM_WRITE);
  EXPECT_EQ(shared->SizeOfRawData, 512u);

  MEMORY_BASIC_INFORMATION info{};
  ASSERT_NE(VirtualQuery(base + shared->VirtualAddress, &info, sizeof info), 0u);
  EXPECT_EQ(info.Protect, static_cast<DWORD>(PAGE_READONLY));
  const auto* data = reinterpret_cast<const std::int32_t*>(base + shared->VirtualAddress);
  EXPECT_EQ(data[0], -1);
}
#endif

}  // namespace
