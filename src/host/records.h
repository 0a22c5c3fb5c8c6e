// Typed access to Blender 2.80 records in host memory.
//
// Each record of records.def becomes a tag type in sl::host with one
// constexpr field descriptor per field (sl::host::Object::obmat). A Ref<Tag>
// wraps a host address and reads or writes a field only through a descriptor
// of its own record, so an offset is never spelled outside records.def.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace sl::host {

using addr_t = std::uintptr_t;

// The host's list head: first and last element.
struct ListBase {
  addr_t first;
  addr_t last;
};

// A record embedded by value inside another one.
template <class Rec>
struct Embedded {};

template <class Rec, class T, std::size_t Offset>
struct Field {
  using record = Rec;
  using type = T;
  static constexpr std::size_t offset = Offset;
};

// Element size of records the host lays out as arrays; 0 when not fixed.
template <class Rec>
inline constexpr std::size_t recordSize = 0;

#define HOST_FIELD(rec, ident, hostName, off, ...) struct rec;
#define HOST_RECORD_SIZE(rec, size)
#include "host/records.def"
#undef HOST_FIELD
#undef HOST_RECORD_SIZE

#define HOST_FIELD(rec, ident, hostName, off, ...)
#define HOST_RECORD_SIZE(rec, size) \
  template <>                       \
  inline constexpr std::size_t recordSize<rec> = size;
#include "host/records.def"
#undef HOST_FIELD
#undef HOST_RECORD_SIZE

namespace fields {
#define HOST_FIELD(rec, ident, hostName, off, ...) \
  namespace rec {                                  \
  inline constexpr Field<host::rec, __VA_ARGS__, off> ident{}; \
  }
#define HOST_RECORD_SIZE(rec, size)
#include "host/records.def"
#undef HOST_FIELD
#undef HOST_RECORD_SIZE
}  // namespace fields

// One row per field, for the layout table test and the debug printers.
struct FieldInfo {
  const char* record;
  const char* field;
  std::size_t offset;
};

inline constexpr FieldInfo kAllFields[] = {
#define HOST_FIELD(rec, ident, hostName, off, ...) {#rec, hostName, off},
#define HOST_RECORD_SIZE(rec, size)
#include "host/records.def"
#undef HOST_FIELD
#undef HOST_RECORD_SIZE
};

struct RecordSizeInfo {
  const char* record;
  std::size_t size;
};

inline constexpr RecordSizeInfo kRecordSizes[] = {
#define HOST_FIELD(rec, ident, hostName, off, ...)
#define HOST_RECORD_SIZE(rec, size) {#rec, size},
#include "host/records.def"
#undef HOST_FIELD
#undef HOST_RECORD_SIZE
};

// A host record at an address. Null refs are allowed and test false; reading
// through one is the caller's fault, as with the host's own pointers.
template <class Rec>
class Ref {
 public:
  constexpr Ref() = default;
  constexpr explicit Ref(addr_t address) : addr_(address) {}
  explicit Ref(const void* p) : addr_(reinterpret_cast<addr_t>(p)) {}

  constexpr addr_t addr() const { return addr_; }
  constexpr explicit operator bool() const { return addr_ != 0; }
  friend constexpr bool operator==(Ref a, Ref b) { return a.addr_ == b.addr_; }

  // Plain fields are read and written by value (no alignment assumed).
  template <class T, std::size_t O>
    requires(!std::is_array_v<T>)
  T get(Field<Rec, T, O>) const {
    T v;
    std::memcpy(&v, bytes() + O, sizeof(T));
    return v;
  }

  template <class T, std::size_t O>
    requires(!std::is_array_v<T>)
  void set(Field<Rec, T, O>, const T& v) const {
    std::memcpy(bytes() + O, &v, sizeof(T));
  }

  // Arrays (names, matrices, coordinates) are used in place.
  template <class T, std::size_t O>
    requires std::is_array_v<T>
  std::remove_extent_t<T>* ptr(Field<Rec, T, O>) const {
    return reinterpret_cast<std::remove_extent_t<T>*>(bytes() + O);
  }

  template <class Sub, std::size_t O>
  Ref<Sub> sub(Field<Rec, Embedded<Sub>, O>) const {
    return Ref<Sub>(addr_ + O);
  }

  // The address of a field itself (a list head, a settings slot).
  template <class T, std::size_t O>
  addr_t fieldAddr(Field<Rec, T, O>) const {
    return addr_ + O;
  }

  // The i-th element of a host array whose first element is this record.
  Ref at(std::ptrdiff_t i) const {
    static_assert(recordSize<Rec> != 0, "record has no fixed element size");
    return Ref(addr_ + static_cast<addr_t>(i * static_cast<std::ptrdiff_t>(recordSize<Rec>)));
  }

 private:
  std::byte* bytes() const { return reinterpret_cast<std::byte*>(addr_); }
  addr_t addr_ = 0;
};

// Every data-block begins with its ID header.
template <class Rec>
Ref<ID> idOf(Ref<Rec> block) {
  return Ref<ID>(block.addr());
}

// Walks a host list in order; the elements begin with their next link.
// The callback may return false to stop the walk.
template <class Rec, class Fn>
void forEachInList(const ListBase& list, Fn&& fn) {
  for (addr_t it = list.first; it != 0;) {
    addr_t next;
    std::memcpy(&next, reinterpret_cast<const void*>(it), sizeof(next));
    if constexpr (std::is_void_v<decltype(fn(Ref<Rec>(it)))>) {
      fn(Ref<Rec>(it));
    } else if (!fn(Ref<Rec>(it))) {
      return;
    }
    it = next;
  }
}

}  // namespace sl::host
