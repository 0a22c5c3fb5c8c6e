/*
 * Reads scalps, hairs and vertex weights from OBJ, weight and .hair streams, and writes the same
 * kinds back. Text passes through LineReader and .hair bytes through ByteReader; both turn a fault
 * into an InputError that begins with the caller's label. Text indices become 0-based as soon as
 * they are read, and points given Y up are turned Z up before they are stored. Hair lines are
 * first gathered as LineElements, from which joinedChains makes the strands. The text writers add
 * the 1 back to indices, and writeHairFile checks its input before it writes a byte.
 */
#include "tools/cli/hair_inputs.h"

#include "tools/sample/obj_writer.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>
#include <string_view>
#include <iterator>

namespace sl::cli {
namespace {

using Vec3 = hostbuild::Vec3;

// `text` in double quotes, for messages. Built by appending: GCC 12's
// Release build warns falsely (-Wrestrict) on a literal + std::string&&.
std::string quoted(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.append(1, '"').append(text).append(1, '"');
  return out;
}

// Reads a text file line by line, and names the file and line of a fault.
class LineReader {
 public:
  LineReader(std::istream& in, const std::string& label) : in_(in), label_(label) {}

  // The next line's words, or false at the end.
  bool next(std::vector<std::string_view>& words) {
    // The words are views into line_ and hold only until the next call. A blank line or a comment
    // gives true with no words, so callers skip empty lists. A # starts a comment only at the
    // start of a word: hair#2 stays one word.
    if (!std::getline(in_, line_)) {
      if (in_.bad()) fail(std::string("cannot be read: ") + std::strerror(errno));
      return false;
    }
    ++number_;
    words.clear();
    std::string_view rest(line_);
    while (true) {
      const std::size_t start = rest.find_first_not_of(" \t\r");
      if (start == std::string_view::npos || rest[start] == '#') break;
      rest.remove_prefix(start);
      const std::size_t end = std::min(rest.find_first_of(" \t\r"), rest.size());
      words.push_back(rest.substr(0, end));
      rest.remove_prefix(end);
    }
    return true;
  }

  [[noreturn]] void fail(const std::string& what) const {
    throw InputError(label_ + (number_ > 0 ? ":" + std::to_string(number_) : std::string()) + ": " + what);
  }

  float finite(std::string_view text) const {
    float value = 0.0f;
    // from_chars ignores the locale, and the whole word must be used up: 1.5x is refused. It does
    // parse inf and nan, which is why isfinite is asked as well.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
      fail(quoted(text) + " is not a finite number");
    return value;
  }

  // An OBJ index of one of `defined` elements, from 1 or counted back from
  // -1, as a 0-based index.
  // `which` tells which vertices there are, for the message.
  std::uint32_t vertexIndex(std::string_view text, std::size_t defined, const char* which) const {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value == 0)
      fail(quoted(text) + " is not a vertex index");
    const long long count = static_cast<long long>(defined);
    // With 5 vertices defined, 1 gives 0, 5 and -1 give 4, and -5 gives 0; 6 gives 5 and -6 gives
    // -1, both refused.
    const long long resolved = value < 0 ? count + value : value - 1;
    if (resolved < 0 || resolved >= count) {
      fail("vertex " + std::string(text) + " is out of range: " + std::to_string(defined) +
           (defined == 1 ? " vertex " : " vertices ") + which);
    }
    return static_cast<std::uint32_t>(resolved);
  }

 private:
  std::istream& in_;
  const std::string& label_;
  std::string line_;
  std::size_t number_ = 0;
};

constexpr const char* kSoFar = "defined so far";

// A file's point held Z up: Y up (x, y, z) is (x, -z, y).
Vec3 heldZUp(const Vec3& p, UpAxis up) { return up == UpAxis::y ? Vec3{p[0], 0.0f - p[2], p[1]} : p; }

Vec3 vertexOf(const LineReader& reader, const std::vector<std::string_view>& words, UpAxis up) {
  // The first word is the keyword. Words after the third coordinate, such as a weight or a colour,
  // are ignored.
  if (words.size() < 4) reader.fail("a vertex needs three coordinates");
  const float x = reader.finite(words[1]), y = reader.finite(words[2]), z = reader.finite(words[3]);
  return heldZUp({x, y, z}, up);
}

// `l` elements as vertex index lists, held in one array.
struct LineElements {
  // The lines l 1 2 3 and l 3 4 give vertices 0 1 2 2 3 and starts 0 3 5. end() needs a non-empty
  // element, which readHairObj ensures by asking for two points.
  std::vector<std::uint32_t> vertices;
  std::vector<std::size_t> starts{0};  // element e is vertices[starts[e], starts[e + 1])
  std::size_t size() const { return starts.size() - 1; }
  std::uint32_t end(std::size_t e, std::size_t side) const {
    return side == 0 ? vertices[starts[e]] : vertices[starts[e + 1] - 1];
  }
};

// Elements joined where exactly two of them end at the same vertex, each
// chain walked from an end where no other element continues it; a closed
// ring is opened at its first element. Element ends are numbered 2 e + side.
std::vector<std::vector<std::uint32_t>> joinedChains(const LineElements& elements, std::size_t vertexCount,
                                                     std::vector<bool>& joined) {
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::vector<std::uint8_t> endsAt(vertexCount, 0);  // how many ends a vertex has, up to 3
  std::vector<std::size_t> firstEnd(vertexCount, kNone), secondEnd(vertexCount, kNone);
  for (std::size_t e = 0; e < elements.size(); ++e) {
    for (std::size_t side = 0; side < 2; ++side) {
      const std::uint32_t v = elements.end(e, side);
      if (endsAt[v] == 0) firstEnd[v] = 2 * e + side;
      if (endsAt[v] == 1) secondEnd[v] = 2 * e + side;
      // Stops at 3, since beyond two ends it makes no difference how many there are, and the 8-bit
      // count must not wrap.
      endsAt[v] = static_cast<std::uint8_t>(std::min(endsAt[v] + 1, 3));
    }
  }
  std::vector<std::size_t> next(2 * elements.size(), kNone);  // element end -> the end it meets
  for (std::size_t v = 0; v < vertexCount; ++v) {
    // Three or more ends are a fork with no single continuation, so all stay apart there. An
    // element whose own two ends meet is not linked to itself. Links go both ways, so a chain can
    // be walked from either side.
    if (endsAt[v] == 2 && firstEnd[v] / 2 != secondEnd[v] / 2) {
      next[firstEnd[v]] = secondEnd[v];
      next[secondEnd[v]] = firstEnd[v];
    }
  }
  std::vector<bool> used(elements.size(), false);
  std::vector<std::vector<std::uint32_t>> chains;
  // Adds one chain, starting at end number entry of element e. With elements 0 1 2 and 4 3 2,
  // vertex 2 links ends 1 and 3: the walk from end 0 takes 0 1 2, enters the second element at end
  // 3, and adds 3 4 by reading it backwards.
  const auto walk = [&](std::size_t e, std::size_t entry) {
    std::vector<std::uint32_t> chain;
    std::size_t pieces = 0;
    // The used test ends a ring when it comes back to its first element; the ring's first vertex
    // then stands at both ends of the chain.
    while (e != kNone && !used[e]) {
      used[e] = true;
      ++pieces;
      const auto first = elements.vertices.begin() + static_cast<std::ptrdiff_t>(elements.starts[e]);
      const auto last = elements.vertices.begin() + static_cast<std::ptrdiff_t>(elements.starts[e + 1]);
      // Entered at its first end: taken as it stands; else reversed. The
      // shared vertex is not repeated.
      const std::ptrdiff_t skip = chain.empty() ? 0 : 1;
      if (entry % 2 == 0) {
        chain.insert(chain.end(), first + skip, last);
      } else {
        chain.insert(chain.end(), std::make_reverse_iterator(last) + skip, std::make_reverse_iterator(first));
      }
      const std::size_t met = next[entry ^ 1u];
      e = met == kNone ? kNone : met / 2;
      entry = met;
    }
    chains.push_back(std::move(chain));
    // One flag for each chain, in the same order, so joined must come in empty.
    joined.push_back(pieces > 1);
  };
  // Open chains first: a walk begun in the middle would lose the pieces behind it. What is still
  // unused after this loop has both ends linked and so belongs to a ring.
  for (std::size_t e = 0; e < elements.size(); ++e) {
    if (used[e]) continue;
    if (next[2 * e] == kNone) {
      walk(e, 2 * e);
    } else if (next[2 * e + 1] == kNone) {
      walk(e, 2 * e + 1);
    }
  }
  for (std::size_t e = 0; e < elements.size(); ++e) {
    if (!used[e]) walk(e, 2 * e);
  }
  return chains;
}

// The vertex of a `v`, `v/vt`, `v//vn` or `v/vt/vn` corner.
std::string_view vertexPart(std::string_view corner) { return corner.substr(0, corner.find('/')); }

// Returns an index because push_back may move the groups. A new group goes last, so earlier
// indices stay good.
std::size_t groupNamed(std::vector<ScalpGroup>& groups, std::u8string_view name) {
  const auto found = std::find_if(groups.begin(), groups.end(), [&](const ScalpGroup& g) { return g.name == name; });
  if (found != groups.end()) return static_cast<std::size_t>(found - groups.begin());
  groups.push_back(ScalpGroup{std::u8string(name), {}});
  return groups.size() - 1;
}

// Keeps each vertex at most once in a group, the last weight given winning.
void setWeight(ScalpGroup& group, std::uint32_t vertex, float weight) {
  const auto same = std::find_if(group.members.begin(), group.members.end(),
                                 [&](const hostbuild::VertexWeight& w) { return w.vertex == vertex; });
  if (same != group.members.end()) {
    same->weight = weight;
  } else {
    group.members.push_back({vertex, weight});
  }
}

std::u8string u8(std::string_view text) { return {text.begin(), text.end()}; }

// ---- .hair

constexpr std::size_t kHeaderBytes = 128;
constexpr std::size_t kInfoBytes = 88;
// Bits of the header's flags; the arrays follow the header in this same order.
constexpr std::uint32_t kHasSegments = 1, kHasPoints = 2, kHasThickness = 4, kHasTransparency = 8, kHasColours = 16;
constexpr std::size_t kMostSegments = 65535;

// For values of 2 or 4 bytes. Built up by shifts, so neither the machine's byte order nor the
// alignment of the bytes matters: 00 00 80 3F gives 0x3F800000, which is 1.0f.
template <class T>
T littleEndian(const unsigned char* bytes) {
  using Bits = std::conditional_t<sizeof(T) == 2, std::uint16_t, std::uint32_t>;
  Bits bits = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) bits |= static_cast<Bits>(static_cast<Bits>(bytes[i]) << (8 * i));
  return std::bit_cast<T>(bits);
}

template <class T>
void putLittleEndian(std::string& out, T value) {
  using Bits = std::conditional_t<sizeof(T) == 2, std::uint16_t, std::uint32_t>;
  const auto bits = std::bit_cast<Bits>(value);
  for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFFu));
}

// The file's bytes read in parts, each part checked against what is left.
class ByteReader {
 public:
  ByteReader(std::istream& in, const std::string& label) : label_(label) {
    // A read error surfaces from the stream buffer as an exception of its
    // own, which names neither the file nor, plainly, the reason.
    try {
      bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure& e) {
      fail("cannot be read: " + e.code().message());
    }
    if (in.bad()) fail(std::string("cannot be read: ") + std::strerror(errno));
  }

  const unsigned char* take(std::size_t count, std::size_t size, const char* what) {
    // Dividing what is left avoids a product that could overflow. The pointer returned points into
    // bytes_ and holds as long as the reader does.
    if (size != 0 && count > (bytes_.size() - offset_) / size) {
      fail("truncated: " + std::string(what) + " need " + std::to_string(count * size) + " bytes at byte " +
           std::to_string(offset_) + ", the file has " + std::to_string(bytes_.size()));
    }
    const auto* start = reinterpret_cast<const unsigned char*>(bytes_.data()) + offset_;
    offset_ += count * size;
    return start;
  }

  std::vector<float> floats(std::size_t count, const char* what) {
    const unsigned char* at = take(count, 4, what);
    std::vector<float> values(count);
    for (std::size_t i = 0; i < count; ++i) {
      values[i] = littleEndian<float>(at + 4 * i);
      if (!std::isfinite(values[i])) fail(std::string(what) + ": value " + std::to_string(i) + " is not finite");
    }
    return values;
  }

  [[noreturn]] void fail(const std::string& what) const { throw InputError(label_ + ": " + what); }

  std::size_t remaining() const { return bytes_.size() - offset_; }

 private:
  const std::string& label_;
  std::string bytes_;
  std::size_t offset_ = 0;
};

// Moves the reader past the counts when the file has them, so it must run before the points are
// read. The caller has checked the number of hairs against the file's size, as a vector of that
// length is made here.
std::vector<std::size_t> segmentCounts(ByteReader& reader, std::uint32_t flags, std::uint32_t hairs,
                                       std::uint32_t defaultSegments) {
  std::vector<std::size_t> segments(hairs, defaultSegments);
  if ((flags & kHasSegments) != 0) {
    const unsigned char* at = reader.take(hairs, 2, "the segment counts");
    for (std::size_t h = 0; h < hairs; ++h) segments[h] = littleEndian<std::uint16_t>(at + 2 * h);
  }
  return segments;
}

}  // namespace

ScalpInput readScalpObj(std::istream& in, const std::string& label, UpAxis up) {
  LineReader reader(in, label);
  ScalpInput scalp;
  // Indices into scalp.groups; the empty groups are erased only after the loop, as that would
  // shift them.
  std::vector<std::size_t> current;  // the groups that the following faces join
  for (std::vector<std::string_view> words; reader.next(words);) {
    if (words.empty()) continue;
    if (words[0] == "v") {
      scalp.shape.positions.push_back(vertexOf(reader, words, up));
    } else if (words[0] == "f") {
      if (words.size() < 4) reader.fail("a face needs three corners or more");
      std::vector<std::uint32_t> face;
      for (std::size_t c = 1; c < words.size(); ++c)
        face.push_back(reader.vertexIndex(vertexPart(words[c]), scalp.shape.positions.size(), kSoFar));
      for (const std::size_t g : current) {
        for (const std::uint32_t v : face) setWeight(scalp.groups[g], v, 1.0f);
      }
      scalp.shape.faces.push_back(std::move(face));
    } else if (words[0] == "g") {
      // A g line replaces the groups before it, and may name several; without a name the faces
      // that follow join none.
      current.clear();
      for (std::size_t w = 1; w < words.size(); ++w) current.push_back(groupNamed(scalp.groups, u8(words[w])));
    }
  }
  // Groups that hold no face, as `g` lines before an object's faces often do.
  std::erase_if(scalp.groups, [](const ScalpGroup& g) { return g.members.empty(); });
  if (scalp.shape.faces.empty()) reader.fail("no faces: a scalp needs faces for the hairs to grow from");
  return scalp;
}

HairObj readHairObj(std::istream& in, const std::string& label, UpAxis up) {
  LineReader reader(in, label);
  std::vector<Vec3> points;
  LineElements elements;
  for (std::vector<std::string_view> words; reader.next(words);) {
    if (words.empty()) continue;
    if (words[0] == "v") {
      points.push_back(vertexOf(reader, words, up));
    } else if (words[0] == "l") {
      if (words.size() < 3) reader.fail("a hair needs two points or more");
      for (std::size_t p = 1; p < words.size(); ++p)
        elements.vertices.push_back(reader.vertexIndex(vertexPart(words[p]), points.size(), kSoFar));
      elements.starts.push_back(elements.vertices.size());
    }
  }
  HairObj hairs;
  hairs.elements = elements.size();
  for (const std::vector<std::uint32_t>& chain : joinedChains(elements, points.size(), hairs.joined)) {
    Strand& strand = hairs.strands.emplace_back();
    for (const std::uint32_t p : chain) strand.push_back(points[p]);
  }
  return hairs;
}

void readWeights(std::istream& in, const std::string& label, std::size_t vertexCount,
                 std::vector<ScalpGroup>& groups) {
  LineReader reader(in, label);
  for (std::vector<std::string_view> words; reader.next(words);) {
    if (words.empty()) continue;
    if (words.size() != 3) reader.fail("expected GROUP VERTEX WEIGHT");
    const std::uint32_t vertex = reader.vertexIndex(words[1], vertexCount, "in the scalp");
    const float weight = reader.finite(words[2]);
    if (weight < 0.0f || weight > 1.0f) reader.fail("weight " + std::string(words[2]) + " is outside 0 to 1");
    // A group not yet known is made here, and a vertex already in the group has its weight
    // replaced, so these lines override the 1 that readScalpObj gives to a group's corners. Weight
    // 0 is stored too, not taken as absence.
    setWeight(groups[groupNamed(groups, u8(words[0]))], vertex, weight);
  }
}

HairFile readHairFile(std::istream& in, const std::string& label, UpAxis up) {
  ByteReader reader(in, label);
  const unsigned char* header = reader.take(1, kHeaderBytes, "the header");
  if (std::memcmp(header, "HAIR", 4) != 0) reader.fail("not a .hair file: it does not start with \"HAIR\"");
  // Bytes 20 to 39, the header's default thickness, transparency and colour, are not used.
  const auto hairs = littleEndian<std::uint32_t>(header + 4);
  const auto points = littleEndian<std::uint32_t>(header + 8);
  const auto flags = littleEndian<std::uint32_t>(header + 12);
  const auto defaultSegments = littleEndian<std::uint32_t>(header + 16);
  if ((flags & kHasPoints) == 0) reader.fail("the file holds no points");
  if ((flags & kHasSegments) == 0 && defaultSegments > kMostSegments)
    reader.fail("a default of " + std::to_string(defaultSegments) + " segments per hair");

  HairFile file;
  const char* info = reinterpret_cast<const char*>(header + kHeaderBytes - kInfoBytes);
  // Measured with strnlen, as a text that fills all 88 bytes has no closing zero.
  file.info.assign(info, strnlen(info, kInfoBytes));
  // What the counts promise is checked against the file before anything is
  // made of them, so that a damaged header cannot ask for more memory than
  // the file could fill.
  const bool segmentArray = (flags & kHasSegments) != 0;
  // In 64 bits, as the product can pass 32. A hair of s segments has s + 1 points, so 100 hairs of
  // 4 segments must be 500 points.
  if (!segmentArray && std::uint64_t{hairs} * (std::uint64_t{defaultSegments} + 1) != points) {
    reader.fail(std::to_string(hairs) + " hairs of " + std::to_string(defaultSegments) + " segments are not the " +
                std::to_string(points) + " points of the header");
  }
  const std::uint64_t needed = (segmentArray ? 2 * std::uint64_t{hairs} : 0) + 12 * std::uint64_t{points};
  if (needed > reader.remaining()) {
    reader.fail("truncated: the segment counts and points need " + std::to_string(needed) +
                " bytes after the header, the file has " + std::to_string(reader.remaining()));
  }
  const std::vector<std::size_t> segments = segmentCounts(reader, flags, hairs, defaultSegments);
  std::size_t total = 0;
  for (const std::size_t s : segments) total += s + 1;
  // Keeps the loop below inside the coordinates, since it steps through them by the segment counts
  // alone.
  if (total != points) {
    reader.fail("the segment counts give " + std::to_string(total) + " points, the header " +
                std::to_string(points));
  }
  const std::vector<float> coordinates = reader.floats(3 * static_cast<std::size_t>(points), "the points");
  std::size_t next = 0;
  for (const std::size_t s : segments) {
    if (s == 0) reader.fail("hair " + std::to_string(file.strands.size()) + " has no segment");
    Strand& strand = file.strands.emplace_back();
    for (std::size_t p = 0; p <= s; ++p, ++next)
      strand.push_back(heldZUp({coordinates[3 * next], coordinates[3 * next + 1], coordinates[3 * next + 2]}, up));
  }
  // These arrays must be read in this order, as each read moves on through the file. They stay one
  // entry per point across all strands, in file order.
  if ((flags & kHasThickness) != 0) file.thickness = reader.floats(points, "the thickness");
  if ((flags & kHasTransparency) != 0) file.transparency = reader.floats(points, "the transparency");
  if ((flags & kHasColours) != 0) {
    const std::vector<float> colours = reader.floats(3 * static_cast<std::size_t>(points), "the colours");
    for (std::size_t p = 0; p < points; ++p) file.colours.push_back({colours[3 * p], colours[3 * p + 1], colours[3 * p + 2]});
  }
  return file;
}

// The checks come first and the whole file is put together in memory, so bad input throws
// std::invalid_argument with nothing written.
void writeHairFile(std::ostream& out, const HairFile& hairs) {
  std::size_t points = 0;
  for (const Strand& s : hairs.strands) {
    // At most 65536 points, so that the count less one fits the 16 bits written below.
    if (s.size() < 2 || s.size() > kMostSegments + 1) throw std::invalid_argument("a hair of " + std::to_string(s.size()) + " points");
    points += s.size();
  }
  // An empty array means the file leaves it out; otherwise it needs one entry for each point of
  // all strands.
  const auto perPoint = [&](std::size_t size) {
    if (size != 0 && size != points) throw std::invalid_argument("an array not one per point");
    return size != 0;
  };
  std::uint32_t flags = kHasSegments | kHasPoints;
  if (perPoint(hairs.thickness.size())) flags |= kHasThickness;
  if (perPoint(hairs.transparency.size())) flags |= kHasTransparency;
  if (perPoint(hairs.colours.size())) flags |= kHasColours;

  // The fields up to the info text fill 40 bytes, and the 88 of the text bring the header to the
  // 128 that readHairFile expects.
  std::string bytes = "HAIR";
  putLittleEndian(bytes, static_cast<std::uint32_t>(hairs.strands.size()));
  putLittleEndian(bytes, static_cast<std::uint32_t>(points));
  putLittleEndian(bytes, flags);
  putLittleEndian(bytes, std::uint32_t{0});  // default segments: every hair has its count
  putLittleEndian(bytes, 1.0f);              // default thickness
  putLittleEndian(bytes, 0.0f);              // default transparency
  for (int c = 0; c < 3; ++c) putLittleEndian(bytes, 1.0f);
  // Cut to 87 bytes, so that at least one zero closes the text.
  std::string info = hairs.info.substr(0, kInfoBytes - 1);
  info.resize(kInfoBytes, '\0');
  bytes += info;
  for (const Strand& s : hairs.strands) putLittleEndian(bytes, static_cast<std::uint16_t>(s.size() - 1));
  // Coordinates go out as held, with no turn of axes, while the OBJ writers go through writeYUp.
  for (const Strand& s : hairs.strands) {
    for (const Vec3& p : s) {
      for (const float c : p) putLittleEndian(bytes, c);
    }
  }
  for (const float t : hairs.thickness) putLittleEndian(bytes, t);
  for (const float t : hairs.transparency) putLittleEndian(bytes, t);
  for (const auto& colour : hairs.colours) {
    for (const float c : colour) putLittleEndian(bytes, c);
  }
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void writeScalpObj(std::ostream& out, const MeshShape& scalp) {
  for (const Vec3& p : scalp.positions) sample::writeYUp(out, "v", p);
  for (const auto& face : scalp.faces) {
    out << 'f';
    for (const std::uint32_t v : face) out << ' ' << v + 1;
    out << '\n';
  }
}

void writeHairObj(std::ostream& out, const std::vector<Strand>& strands) {
  // Runs on across strands, as OBJ numbers vertices over the whole file: strands of 3 and 2 points
  // give l 1 2 3 and l 4 5. No vertex is shared, so readHairObj joins none of them again.
  std::size_t next = 1;
  for (const Strand& s : strands) {
    for (const Vec3& p : s) sample::writeYUp(out, "v", p);
    out << 'l';
    for (std::size_t p = 0; p < s.size(); ++p) out << ' ' << next++;
    out << '\n';
  }
}

// Writes the three words a line that readWeights expects, with vertices from 1. A group without
// members leaves no line.
void writeWeights(std::ostream& out, const std::vector<ScalpGroup>& groups) {
  for (const ScalpGroup& g : groups) {
    const std::string name(g.name.begin(), g.name.end());
    for (const hostbuild::VertexWeight& w : g.members) {
      out << name << ' ' << w.vertex + 1 << ' ';
      sample::putFloat(out, w.weight);
      out << '\n';
    }
  }
}

}  // namespace sl::cli
