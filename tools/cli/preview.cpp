/*
 * Renders a card scene to a PNG with a small software rasteriser. One orthographic camera is
 * fitted to the strips and the optional scalp, their polygons are split into triangles of one flat
 * colour each, and a canvas with a depth buffer keeps the nearest colour at each pixel. Because of
 * that buffer the drawing order matters only at equal depths, where the first triangle drawn
 * stays. The finished canvas is averaged down to the asked size before stb encodes it.
 */
#include "tools/cli/preview.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <stdexcept>
#include <vector>

#include "tools/sample/strip_mesh.h"

namespace sl::cli {
namespace {

using Vec3 = std::array<float, 3>;
using sample::ObjObject;

Vec3 sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
float dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vec3 normalised(const Vec3& a) {
  const float l = std::sqrt(dot(a, a));
  // A zero vector stays zero instead of becoming NaN, so a face without area still gets a defined
  // shade.
  return l > 0.0f ? Vec3{a[0] / l, a[1] / l, a[2] / l} : Vec3{0, 0, 0};
}

// An orthographic camera towards the scene's centre from the front right
// and above (Blender's front is -Y), fitted to every point.
struct Camera {
  Vec3 centre{}, right{}, up{}, toViewer{};
  float scale = 1.0f;
  float half = 0.0f;

  std::array<float, 3> project(const Vec3& p) const {
    const Vec3 d = sub(p, centre);
    // Rows count downwards, so the up term is subtracted. The third value stays in scene units and
    // grows towards the viewer: larger is nearer.
    return {half + scale * dot(d, right), half - scale * dot(d, up), dot(d, toViewer)};
  }
};

Camera fittedCamera(const std::vector<const ObjObject*>& objects, int pixels) {
  Camera camera;
  camera.toViewer = normalised({0.65f, -0.75f, 0.4f});
  camera.right = normalised(cross({0, 0, 1}, camera.toViewer));
  // Both factors are of unit length and at right angles, so the product needs no normalising.
  camera.up = cross(camera.toViewer, camera.right);
  Vec3 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vec3 high{-low[0], -low[1], -low[2]};
  for (const ObjObject* o : objects) {
    for (const Vec3& p : o->positions) {
      for (int i = 0; i < 3; ++i) {
        low[i] = std::min(low[i], p[i]);
        high[i] = std::max(high[i], p[i]);
      }
    }
  }
  camera.centre = {0.5f * (low[0] + high[0]), 0.5f * (low[1] + high[1]), 0.5f * (low[2] + high[2])};
  // The small floor keeps the scale finite when all points coincide. With no points at all, the
  // starting bounds cancel to a centre of 0.
  float extent = 1e-6f;
  for (const ObjObject* o : objects) {
    for (const Vec3& p : o->positions) {
      const Vec3 d = sub(p, camera.centre);
      extent = std::max({extent, std::abs(dot(d, camera.right)), std::abs(dot(d, camera.up))});
    }
  }
  camera.half = 0.5f * static_cast<float>(pixels);
  // Leaves a margin of 8% of the half size: on a canvas of 1024 pixels half is 512, so the
  // farthest point lands about 471 pixels from the middle.
  camera.scale = 0.92f * camera.half / extent;
  return camera;
}

class Canvas {
 public:
  explicit Canvas(int pixels)
      : pixels_(pixels),
        colour_(static_cast<std::size_t>(pixels) * static_cast<std::size_t>(pixels)),
        depth_(colour_.size(), -std::numeric_limits<float>::infinity()) {
    for (int y = 0; y < pixels; ++y) {
      const float t = static_cast<float>(y) / static_cast<float>(pixels);
      for (int x = 0; x < pixels; ++x) colour_[index(x, y)] = {0.93f - 0.15f * t, 0.94f - 0.15f * t, 0.96f - 0.12f * t};
    }
  }

  // Pixels whose centres lie inside the triangle, row by row: on each row
  // the three edges bound a span of x, so thin cards cost their rows, not
  // their bounding boxes.
  void triangle(const std::array<std::array<float, 3>, 3>& v, const Vec3& colour) {
    const float area = edge(v[0], v[1], v[2][0], v[2][1]);
    // Written as a negated comparison so that a NaN area is turned away along with a triangle seen
    // edge on.
    if (!(std::abs(area) > 1e-12f)) return;
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min({v[0][1], v[1][1], v[2][1]}))));
    const int y1 = std::min(pixels_ - 1, static_cast<int>(std::ceil(std::max({v[0][1], v[1][1], v[2][1]}))));
    // Edge i, opposite corner i, as weight_i = slope_i * x + offset_i(y).
    const std::array<std::pair<int, int>, 3> edges{{{1, 2}, {2, 0}, {0, 1}}};
    for (int y = y0; y <= y1; ++y) {
      const float py = static_cast<float>(y) + 0.5f;
      float low = 0.0f, high = static_cast<float>(pixels_);
      std::array<float, 3> slope{}, offset{};
      for (std::size_t i = 0; i < 3; ++i) {
        const auto& a = v[static_cast<std::size_t>(edges[i].first)];
        const auto& b = v[static_cast<std::size_t>(edges[i].second)];
        // Dividing by the signed area makes the weights positive inside for either winding. For
        // corners (0,0), (4,0), (0,4) the area value is 16; on row 1, py is 1.5, and edge 0 has
        // slope -0.25 and offset 0.625, so high becomes 2.5. Edge 1 puts low at 0, and pixels 0 to
        // 2 are filled.
        slope[i] = -(b[1] - a[1]) / area;
        offset[i] = ((b[0] - a[0]) * (py - a[1]) + (b[1] - a[1]) * a[0]) / area;
        if (slope[i] > 0.0f) {
          low = std::max(low, -offset[i] / slope[i]);
        } else if (slope[i] < 0.0f) {
          high = std::min(high, -offset[i] / slope[i]);
        } else if (offset[i] < 0.0f) {
          // A level edge sets no limit on x: the whole row is inside or outside it. Outside, this
          // high puts x1 below x0 and the row stays empty.
          high = -1.0f;
        }
      }
      const int x0 = std::max(0, static_cast<int>(std::ceil(low - 0.5f)));
      const int x1 = std::min(pixels_ - 1, static_cast<int>(std::floor(high - 0.5f)));
      for (int x = x0; x <= x1; ++x) {
        const float px = static_cast<float>(x) + 0.5f;
        // The three weights sum to 1, and under an orthographic projection depth is linear across
        // the triangle, so this blend needs no perspective correction.
        const float depth = (slope[0] * px + offset[0]) * v[0][2] + (slope[1] * px + offset[1]) * v[1][2] +
                            (slope[2] * px + offset[2]) * v[2][2];
        const std::size_t i = index(x, y);
        if (depth <= depth_[i]) continue;
        depth_[i] = depth;
        colour_[i] = colour;
      }
    }
  }

  // Every 2x2 block of pixels averaged, as 8-bit RGB.
  std::vector<unsigned char> halved() const {
    const int out = pixels_ / 2;
    std::vector<unsigned char> rgb;
    rgb.reserve(static_cast<std::size_t>(out) * static_cast<std::size_t>(out) * 3);
    for (int y = 0; y < out; ++y) {
      for (int x = 0; x < out; ++x) {
        for (int c = 0; c < 3; ++c) {
          const float sum = colour_[index(2 * x, 2 * y)][c] + colour_[index(2 * x + 1, 2 * y)][c] +
                            colour_[index(2 * x, 2 * y + 1)][c] + colour_[index(2 * x + 1, 2 * y + 1)][c];
          // Adding 0.5 rounds to the nearest step instead of cutting off: an average of 0.5 gives
          // 128. The clamp keeps the largest value at 255.
          rgb.push_back(static_cast<unsigned char>(std::clamp(sum * 0.25f, 0.0f, 1.0f) * 255.0f + 0.5f));
        }
      }
    }
    return rgb;
  }

 private:
  // Twice the signed area of the triangle a, b, (x, y); the sign changes with the winding.
  static float edge(const std::array<float, 3>& a, const std::array<float, 3>& b, float x, float y) {
    return (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]);
  }
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels_) + static_cast<std::size_t>(x);
  }

  int pixels_;
  std::vector<Vec3> colour_;
  std::vector<float> depth_;
};

// The face's colour lit from the viewer's upper left, on either side.
Vec3 shaded(const Vec3& base, const Vec3& normal, const Camera& camera) {
  const Vec3 light = normalised({camera.toViewer[0] - 0.5f * camera.right[0] + 0.6f * camera.up[0],
                                 camera.toViewer[1] - 0.5f * camera.right[1] + 0.6f * camera.up[1],
                                 camera.toViewer[2] - 0.5f * camera.right[2] + 0.6f * camera.up[2]});
  // With both vectors of unit length the factor runs from 0.3, for a face edge on to the light, up
  // to 1.
  const float lit = 0.3f + 0.7f * std::abs(dot(normalised(normal), light));
  return {base[0] * lit, base[1] * lit, base[2] * lit};
}

void drawObject(Canvas& canvas, const ObjObject& object, const Camera& camera, const std::vector<sample::ObjGroup>& groups) {
  for (const sample::ObjPolygon& p : object.polygons) {
    const auto corner = [&](std::int32_t c) {
      return object.positions[object.loopVertices[static_cast<std::size_t>(p.loopStart + c)]];
    };
    // A group number past the end takes the last entry's colour, so groups must not be empty.
    const Vec3& colour = p.group < static_cast<int>(groups.size()) ? groups[static_cast<std::size_t>(p.group)].colour
                                                                    : groups.back().colour;
    // A fan from corner 0: five corners give (0,1,2), (0,2,3) and (0,3,4), which covers a convex
    // polygon exactly.
    for (std::int32_t c = 1; c + 1 < p.loopCount; ++c) {
      const Vec3 a = corner(0), b = corner(c), d = corner(c + 1);
      const Vec3 normal = cross(sub(b, a), sub(d, a));
      canvas.triangle({camera.project(a), camera.project(b), camera.project(d)}, shaded(colour, normal, camera));
    }
  }
}

}  // namespace

void writePreview(const CardScene& cards, std::ostream& png, int pixels) {
  std::vector<const ObjObject*> objects{&cards.strips};
  if (cards.scalp) objects.push_back(&*cards.scalp);
  // Drawn at twice the size and averaged down, for smooth edges.
  const Camera camera = fittedCamera(objects, 2 * pixels);
  Canvas canvas(2 * pixels);
  std::vector<sample::ObjGroup> groups = sample::stripKindGroups();
  // The scalp's grey must stay last, as drawObject falls back to the last entry.
  groups.push_back({"scalp", {0.62f, 0.6f, 0.58f}});
  for (const ObjObject* o : objects) drawObject(canvas, *o, camera, groups);
  const std::vector<unsigned char> rgb = canvas.halved();
  const auto put = [](void* stream, void* bytes, int size) {
    static_cast<std::ostream*>(stream)->write(static_cast<const char*>(bytes), size);
  };
  // Rows are packed without padding, hence the stride of three bytes per pixel. The result tells
  // of the encoding only; a failed write shows in the state of png, which the caller has to check.
  if (stbi_write_png_to_func(put, &png, pixels, pixels, 3, rgb.data(), pixels * 3) == 0)
    throw std::runtime_error("the preview cannot be encoded");
}

}  // namespace sl::cli
