// A mesh's faces as plain arrays: per face its first corner, and per corner
// its vertex, with the identity of the arrays they were read from.
#pragma once

#include <cstdint>
#include <span>

namespace sl::hair {

// Where face arrays came from, so that tables made from them are made again
// only when they change: the addresses of the host's arrays (any values that
// differ when the arrays do) and their counts.
struct FaceArraysKey {
  std::uint64_t faces = 0;
  std::uint64_t corners = 0;
  std::int32_t faceCount = 0;
  std::int32_t cornerCount = 0;
  bool operator==(const FaceArraysKey&) const = default;
};

// offsets holds faceCount + 1 corner starts (or nothing without faces);
// corner c of face f is corners[offsets[f] + c].
struct FaceArrays {
  std::span<const std::int32_t> offsets;
  std::span<const std::uint32_t> corners;
  FaceArraysKey key;

  int faceCount() const { return offsets.empty() ? 0 : static_cast<int>(offsets.size()) - 1; }
  int cornerCount() const { return static_cast<int>(corners.size()); }
  int faceStart(int f) const { return offsets[static_cast<std::size_t>(f)]; }
  int faceSize(int f) const {
    return offsets[static_cast<std::size_t>(f) + 1] - offsets[static_cast<std::size_t>(f)];
  }
  std::uint32_t cornerVert(int c) const { return corners[static_cast<std::size_t>(c)]; }
};

}  // namespace sl::hair
