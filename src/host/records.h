// Typed access to host records in host memory, by the layouts of the served
// Blender builds (host_build.h).
//
// Each record of records.def becomes a tag type in sl::host with one
// constexpr field descriptor per field (sl::host::fields::Object::obmat). A
// descriptor carries the field's offset in every served build; a Ref<Tag>
// wraps a host address and reads or writes a field only through a
// descriptor of its own record, at the offset of the active build, so an
// offset is never spelled outside records.def. Using a field that the active
// build does not have throws AbsentField: the readers of such fields take
// each build's own route, so reaching one is a fault of the library, which
// the export guard reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include "host/host_build.h"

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

// The offset of a field that a build does not have.
inline constexpr std::size_t kAbsent = SIZE_MAX;

// A field's offsets by build, and its row in kAllFields (for messages).
struct Offsets {
  std::size_t byBuild[kHostBuildCount];
  std::size_t row;
};

// Thrown by a use of a field, or of the element size of a record, that the
// active build does not have.
class AbsentField : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

[[noreturn]] void throwAbsentField(std::size_t row);
[[noreturn]] void throwNoRecordSize(const char* record);

template <class Rec, class T, Offsets O>
struct Field {
  using record = Rec;
  using type = T;
  static constexpr Offsets offsets = O;

  // Whether the active build has this field.
  static bool present() { return O.byBuild[static_cast<std::size_t>(activeHostBuild())] != kAbsent; }

  static std::size_t offset() {
    const std::size_t off = O.byBuild[static_cast<std::size_t>(activeHostBuild())];
    if (off == kAbsent) throwAbsentField(O.row);
    return off;
  }
};

// Element sizes by build of records the host lays out as arrays; 0 where a
// build has no such array.
struct RecordSizes {
  std::size_t byBuild[kHostBuildCount];
};

#define ABSENT ::sl::host::kAbsent

#define HOST_FIELD(rec, ident, hostName, off280, off34, off42, off45, off50, ...) struct rec;
#define HOST_RECORD_SIZE(rec, size280, size34, size42, size45, size50)
#include "host/records.def"
#undef HOST_FIELD
#undef HOST_RECORD_SIZE

template <class Rec>
inline constexpr RecordSizes recordSizes{};

#define HOST_FIELD(rec, ident, hostName, off280, off34, off42, off45, off50, ...)
#define HOST_RECORD_SIZE(rec, size280, size34, size42, size45, size50) \
  template <>                                  \
  inline constexpr RecordSizes recordSizes<rec>{{size280, size34, size42, size45, size50}};
#include "host/records.def"
#undef HOST_FIELD
#undef HOST_RECORD_SIZE

// Rows of kAllFields, one per field in the order of records.def.
namespace field_rows {
enum : std::size_t {
#define HOST_FIELD(rec, ident, hostName, off280, off34, off42, off45, off50, ...) rec##__##ident,
#define HOST_RECORD_SIZE(rec, size280, size34, size42, size45, size50)
#include "host/records.def"
#undef HOST_FIELD
#undef HOST_RECORD_SIZE
};
}  // namespace field_rows

namespace fields {
#define HOST_FIELD(rec, ident, hostName, off280, off34, off42, off45, off50, ...)                                          \
  namespace rec {                                                                                     \
  inline constexpr Field<host::rec, __VA_ARGS__, Offsets{{off280, off34, off42, off45, off50}, field_rows::rec##__##ident}> \
      ident{};                                                                                        \
  }
#define HOST_RECORD_SIZE(rec, size280, size34, size42, size45, size50)
#include "host/records.def"
#undef HOST_FIELD
#undef HOST_RECORD_SIZE
}  // namespace fields

// One row per field, for the layout table test and the debug printers.
struct FieldInfo {
  const char* record;
  const char* field;
  std::size_t byBuild[kHostBuildCount];
};

inline constexpr FieldInfo kAllFields[] = {
#define HOST_FIELD(rec, ident, hostName, off280, off34, off42, off45, off50, ...) {#rec, hostName, {off280, off34, off42, off45, off50}},
#define HOST_RECORD_SIZE(rec, size280, size34, size42, size45, size50)
#include "host/records.def"
#undef HOST_FIELD
#undef HOST_RECORD_SIZE
};

struct RecordSizeInfo {
  const char* record;
  std::size_t byBuild[kHostBuildCount];
};

inline constexpr RecordSizeInfo kRecordSizes[] = {
#define HOST_FIELD(rec, ident, hostName, off280, off34, off42, off45, off50, ...)
#define HOST_RECORD_SIZE(rec, size280, size34, size42, size45, size50) {#rec, {size280, size34, size42, size45, size50}},
#include "host/records.def"
#undef HOST_FIELD
#undef HOST_RECORD_SIZE
};

#undef ABSENT

template <class Rec>
inline constexpr bool hasRecordSize = [] {
  for (const std::size_t size : recordSizes<Rec>.byBuild) {
    if (size != 0) return true;
  }
  return false;
}();

template <class Rec>
const char* recordName();

// The element size of a host array of Rec in the active build.
template <class Rec>
std::size_t recordSize() {
  static_assert(hasRecordSize<Rec>, "record has no fixed element size");
  const std::size_t size = recordSizes<Rec>.byBuild[static_cast<std::size_t>(activeHostBuild())];
  if (size == 0) throwNoRecordSize(recordName<Rec>());
  return size;
}

#define HOST_FIELD(rec, ident, hostName, off280, off34, off42, off45, off50, ...)
#define HOST_RECORD_SIZE(rec, size280, size34, size42, size45, size50) \
  template <>                                  \
  inline const char* recordName<rec>() {       \
    return #rec;                               \
  }
#include "host/records.def"
#undef HOST_FIELD
#undef HOST_RECORD_SIZE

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
  template <class T, Offsets O>
    requires(!std::is_array_v<T>)
  T get(Field<Rec, T, O> f) const {
    T v;
    std::memcpy(&v, bytes() + f.offset(), sizeof(T));
    return v;
  }

  template <class T, Offsets O>
    requires(!std::is_array_v<T>)
  void set(Field<Rec, T, O> f, const T& v) const {
    std::memcpy(bytes() + f.offset(), &v, sizeof(T));
  }

  // Arrays (names, matrices, coordinates) are used in place.
  template <class T, Offsets O>
    requires std::is_array_v<T>
  std::remove_extent_t<T>* ptr(Field<Rec, T, O> f) const {
    return reinterpret_cast<std::remove_extent_t<T>*>(bytes() + f.offset());
  }

  template <class Sub, Offsets O>
  Ref<Sub> sub(Field<Rec, Embedded<Sub>, O> f) const {
    return Ref<Sub>(addr_ + f.offset());
  }

  // The address of a field itself (a list head, a settings slot).
  template <class T, Offsets O>
  addr_t fieldAddr(Field<Rec, T, O> f) const {
    return addr_ + f.offset();
  }

  // The i-th element of a host array whose first element is this record.
  Ref at(std::ptrdiff_t i) const {
    return Ref(addr_ + static_cast<addr_t>(i * static_cast<std::ptrdiff_t>(recordSize<Rec>())));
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

// Reports a host list that runs back into itself, once per walk.
void reportLoopingList(std::size_t elementsRead);

// The number of distinct elements of a list that runs back into itself
// (those before the loop and the loop once round), by Brent's cycle test over
// the next links, which keeps two addresses; none for a list that ends.
std::optional<std::size_t> distinctElementsOfLoop(addr_t first);

// Walks a host list in order; the elements begin with their next link.
// The callback may return false to stop the walk. A list that loops (a
// damaged file, a careless add-on) would never end: it is measured first,
// and the walk visits each of its elements once, stops where the next one
// would be met a second time, reports the list and keeps what was read.
template <class Rec, class Fn>
void forEachInList(const ListBase& list, Fn&& fn) {
  const std::optional<std::size_t> distinct = distinctElementsOfLoop(list.first);
  std::size_t read = 0;
  for (addr_t it = list.first; it != 0;) {
    if (distinct && read == *distinct) {
      reportLoopingList(read);
      return;
    }
    addr_t next;
    std::memcpy(&next, reinterpret_cast<const void*>(it), sizeof(next));
    ++read;
    if constexpr (std::is_void_v<decltype(fn(Ref<Rec>(it)))>) {
      fn(Ref<Rec>(it));
    } else if (!fn(Ref<Rec>(it))) {
      return;
    }
    it = next;
  }
}

}  // namespace sl::host
