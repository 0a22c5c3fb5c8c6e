// A table of lists of varying length kept end to end in one array, with the
// offset where each list starts: two allocations however many lists it
// holds, where a sequence of sequences makes one per list. Lists are appended
// in order and read as spans.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <ranges>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace sl::hair {

// An allocator whose growth by resize leaves trivial items unset, as a
// vector's value-initialising growth would clear them first.
template <class T>
struct UnsetGrowth : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = UnsetGrowth<U>;
  };
  UnsetGrowth() = default;
  template <class U>
  UnsetGrowth(const UnsetGrowth<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

template <class T>
class ListTable {
 public:
  // Walks the lists in order, each as a span.
  class Iterator {
   public:
    using value_type = std::span<const T>;
    using difference_type = std::ptrdiff_t;
    Iterator() = default;
    Iterator(const ListTable* table, std::size_t i) : table_(table), i_(i) {}
    value_type operator*() const { return (*table_)[i_]; }
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++i_;
      return before;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.i_ == b.i_; }

   private:
    const ListTable* table_ = nullptr;
    std::size_t i_ = 0;
  };
  using iterator = Iterator;
  using const_iterator = Iterator;
  using value_type = std::span<const T>;

  ListTable() = default;
  ListTable(std::initializer_list<std::initializer_list<T>> lists) {
    for (const auto& list : lists) append(std::span<const T>(list.begin(), list.size()));
  }
  ListTable(const ListTable&) = default;
  // A table moved from is emptied, which counts as a change.
  ListTable(ListTable&& other) noexcept
      : items_(std::move(other.items_)), starts_(std::move(other.starts_)), revision_(other.revision_) {
    other.starts_.assign(1, 0);
    ++other.revision_;
  }
  // An assigned table counts as changed, whatever it was before.
  ListTable& operator=(const ListTable& other) {
    items_ = other.items_;
    starts_ = other.starts_;
    ++revision_;
    return *this;
  }
  ListTable& operator=(ListTable&& other) noexcept {
    items_ = std::move(other.items_);
    starts_ = std::move(other.starts_);
    other.starts_.assign(1, 0);
    ++revision_;
    ++other.revision_;
    return *this;
  }

  std::size_t size() const { return starts_.size() - 1; }
  bool empty() const { return size() == 0; }
  // The items of all lists, end to end.
  std::span<const T> items() const { return items_; }
  // Where each list starts among the items, and after them their count:
  // size() + 1 offsets, the first 0.
  std::span<const std::uint32_t> starts() const { return starts_; }

  std::span<const T> operator[](std::size_t i) const {
    return std::span<const T>(items_).subspan(starts_[i], starts_[i + 1] - starts_[i]);
  }
  // Writable access counts as a change.
  std::span<T> operator[](std::size_t i) {
    ++revision_;
    return std::span<T>(items_).subspan(starts_[i], starts_[i + 1] - starts_[i]);
  }
  std::span<const T> back() const { return (*this)[size() - 1]; }

  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }

  // Grows with every change, so that what was derived from the lists can
  // tell whether they are still the ones it was derived from.
  std::uint64_t revision() const { return revision_; }

  void clear() {
    items_.clear();
    starts_.assign(1, 0);
    ++revision_;
  }
  void reserve(std::size_t lists, std::size_t items) {
    starts_.reserve(lists + 1);
    items_.reserve(items);
  }

  template <std::ranges::sized_range List>
  void append(List&& list) {
    checkRoom(std::ranges::size(list));
    items_.insert(items_.end(), std::ranges::begin(list), std::ranges::end(list));
    closeList();
  }
  void append(std::initializer_list<T> list) { append(std::span<const T>(list.begin(), list.size())); }
  // Appends a list of n copies of fill and gives it to be written.
  std::span<T> appendFilled(std::size_t n, const T& fill) {
    checkRoom(n);
    items_.insert(items_.end(), n, fill);
    closeList();
    return std::span<T>(items_).last(n);
  }
  // Appends count lists of each items apiece, value-initialised, and gives
  // their items end to end to be written: one growth of each array for many
  // equal lists.
  std::span<T> appendLists(std::size_t count, std::size_t each) {
    const std::span<T> items = appendListsToWrite(count, each);
    std::fill(items.begin(), items.end(), T{});
    return items;
  }
  // The same with the items left unset, for a caller that writes every one
  // of them: the items are written once, not cleared first.
  std::span<T> appendListsToWrite(std::size_t count, std::size_t each) {
    if (each != 0 && count > std::numeric_limits<std::uint32_t>::max() / each) throw std::length_error("ListTable");
    const std::size_t n = count * each;
    checkRoom(n);
    const std::size_t first = items_.size();
    items_.resize(first + n);
    const std::size_t firstStart = starts_.size();
    starts_.resize(firstStart + count);
    std::uint32_t* start = starts_.data() + firstStart;
    for (std::size_t i = 1; i <= count; ++i) *start++ = static_cast<std::uint32_t>(first + i * each);
    ++revision_;
    return std::span<T>(items_).subspan(first);
  }
  // Appends count lists of the sizes sizeOf(0) .. sizeOf(count - 1) with
  // their items unset, for a caller that writes every one of them through
  // listToWrite: one growth of each array for lists of any sizes.
  template <class SizeOf>
  void appendSizedLists(std::size_t count, SizeOf sizeOf) {
    const std::size_t firstStart = starts_.size();
    starts_.resize(firstStart + count);
    std::size_t end = items_.size();
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t n = sizeOf(i);
      if (n > std::numeric_limits<std::uint32_t>::max() - end) {
        starts_.resize(firstStart);
        throw std::length_error("ListTable");
      }
      end += n;
      starts_[firstStart + i] = static_cast<std::uint32_t>(end);
    }
    items_.resize(end);
    ++revision_;
  }
  // List i to be written, not counted as a change (its append was): lists
  // apart may be written from different threads at once.
  std::span<T> listToWrite(std::size_t i) {
    return std::span<T>(items_.data() + starts_[i], starts_[i + 1] - starts_[i]);
  }
  // Appends empty lists up to n lists in all.
  void padTo(std::size_t n) {
    if (n > size()) starts_.resize(n + 1, starts_.back());
    ++revision_;
  }

  // Lists below count take the size sizeOf(i), cut or filled up with fill;
  // the others stay as they are. One pass over the table, and none when every
  // size already fits, which leaves the table unchanged.
  template <class SizeOf>
  void resizeLists(std::size_t count, SizeOf sizeOf, const T& fill) {
    bool fits = true;
    for (std::size_t i = 0; i < count && fits; ++i) fits = std::as_const(*this)[i].size() == sizeOf(i);
    if (fits) return;
    ListTable resized;
    resized.reserve(size(), items_.size());
    for (std::size_t i = 0; i < size(); ++i) {
      const std::span<const T> list = std::as_const(*this)[i];
      if (i >= count) {
        resized.append(list);
        continue;
      }
      const std::size_t n = sizeOf(i);
      const std::size_t kept = std::min(n, list.size());
      resized.checkRoom(n);
      resized.items_.insert(resized.items_.end(), list.begin(), list.begin() + static_cast<std::ptrdiff_t>(kept));
      resized.items_.insert(resized.items_.end(), n - kept, fill);
      resized.closeList();
    }
    *this = std::move(resized);
  }

  friend bool operator==(const ListTable& a, const ListTable& b) {
    return a.starts_ == b.starts_ && a.items_ == b.items_;
  }

 private:
  // The offsets are 32-bit: a table never holds more items than they reach.
  void checkRoom(std::size_t n) const {
    if (n > std::numeric_limits<std::uint32_t>::max() - items_.size()) throw std::length_error("ListTable");
  }
  // Ends the list whose items were appended last.
  void closeList() {
    starts_.push_back(static_cast<std::uint32_t>(items_.size()));
    ++revision_;
  }

  // Grows without clearing what it grows by: every way of adding items
  // gives them their values, appendListsToWrite through its caller.
  std::vector<T, UnsetGrowth<T>> items_;
  // Grown unset too: every way of adding lists writes their offsets.
  std::vector<std::uint32_t, UnsetGrowth<std::uint32_t>> starts_{0};  // size() + 1 offsets into items_
  std::uint64_t revision_ = 0;
};

}  // namespace sl::hair
