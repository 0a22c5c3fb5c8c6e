/*
 * Maps whole pages for the requested bytes plus one further page, takes away all access to that
 * last page, and places the buffer so that it ends exactly where the page begins. The destructor
 * gives the whole mapping back.
 */
#include "support/guarded_memory.h"

#include <cstring>
#include <new>

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace sl::test {

namespace {

std::size_t pageSize() {
#if defined(_WIN32)
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwPageSize;
#else
  return static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#endif
}

}  // namespace

GuardedMemory::GuardedMemory(std::size_t bytes, unsigned char fill) : size_(bytes) {
  const std::size_t page = pageSize();
  // Rounds up to whole pages: 5000 bytes with pages of 4096 need a room of 8192.
  const std::size_t room = (bytes + page - 1) / page * page;
  mapped_ = room + page;
#if defined(_WIN32)
  mapping_ = VirtualAlloc(nullptr, mapped_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (mapping_ == nullptr) throw std::bad_alloc();
  DWORD old = 0;
  VirtualProtect(static_cast<char*>(mapping_) + room, page, PAGE_NOACCESS, &old);
#else
  mapping_ = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping_ == MAP_FAILED) throw std::bad_alloc();
  mprotect(static_cast<char*>(mapping_) + room, page, PROT_NONE);
#endif
  // In that example data_ starts 3192 bytes into the mapping, so its alignment depends on the size
  // asked for. The slack before it is writable and gets the fill too, so a small underrun does not
  // fault.
  data_ = static_cast<char*>(mapping_) + room - bytes;
  std::memset(static_cast<char*>(mapping_), fill, room);
}

GuardedMemory::~GuardedMemory() {
#if defined(_WIN32)
  VirtualFree(mapping_, 0, MEM_RELEASE);
#else
  munmap(mapping_, mapped_);
#endif
}

}  // namespace sl::test
