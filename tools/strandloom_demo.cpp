// strandloom_demo: grows the bundled hair sample, converts it into strips
// through the exports of the shipped library file, as the add-on does, and
// writes the strips as a Wavefront OBJ with its material library.
//
//   strandloom_demo [--library FILE] [--out FILE.obj] [--scale FACTOR]
//                   [--hairs N] [--keys N] [--faces N]
//
// The sample is the bundled one, or FACTOR times its hairs and scalp faces;
// --hairs, --keys and --faces set the hairs of both systems, the keys of each
// hair and about the scalp's face count on their own.
//
// Every material index is left alone right after a build, so the OBJ groups
// the faces by strip kind instead, one material per kind (the four U bands of
// the texture atlas).
#include <charconv>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "tools/sample/call_order.h"
#include "tools/sample/export_library.h"
#include "tools/sample/hair_sample.h"
#include "tools/sample/obj_writer.h"
#include "tools/sample/strip_census.h"

namespace {

using namespace sl::sample;
namespace F = sl::host::fields;
using sl::host::Ref;

constexpr const char* kUsage =
    "usage: %s [--library FILE] [--out FILE.obj] [--scale FACTOR] [--hairs N] [--keys N] [--faces N]\n";

struct Options {
  std::string library = STRANDLOOM_LIBRARY_PATH;
  std::filesystem::path out = "strands.obj";
  double scale = 1.0;
  std::optional<int> hairs, keys, faces;
};

// The counts that set the sample's size, each with its least value: five
// hairs give the system of closed strips one.
struct CountOption {
  const char* flag;
  std::optional<int> Options::*slot;
  int least;
};
constexpr CountOption kCountOptions[] = {
    {"--hairs", &Options::hairs, 5}, {"--keys", &Options::keys, 2}, {"--faces", &Options::faces, 6}};

std::optional<int> countOf(const std::string& text, int least) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < least) return std::nullopt;
  return value;
}

// The option's value stored; false for a flag that is no count option or a
// value that is no count.
bool parseCount(Options& options, const std::string& flag, const std::string& value) {
  for (const CountOption& count : kCountOptions) {
    if (flag == count.flag) return (options.*count.slot = countOf(value, count.least)).has_value();
  }
  return false;
}

std::optional<Options> parseOptions(int argc, char** argv) {
  Options options;
  if (argc % 2 == 0) return std::nullopt;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const std::string value = argv[i + 1];
    if (flag == "--library") {
      options.library = value;
    } else if (flag == "--out") {
      options.out = value;
    } else if (flag == "--scale") {
      options.scale = std::stod(value);
      if (!(options.scale > 0.0)) return std::nullopt;
    } else if (!parseCount(options, flag, value)) {
      return std::nullopt;
    }
  }
  return options;
}

SampleSize sampleSizeOf(const Options& options) {
  SampleSize size = SampleSize::scaled(options.scale);
  if (options.faces) size = SampleSize::of(size.hairs, size.keys, *options.faces);
  if (options.hairs) size.hairs = *options.hairs;
  if (options.keys) size.keys = *options.keys;
  return size;
}

// The strips of one hair system as the library left them in its mesh.
struct BuiltStrips {
  const HairSystemSample* system;
  RequestResult request;
  StripCensus census;
};

std::vector<std::uint32_t> polygonFirstVertices(Ref<sl::host::Mesh> mesh) {
  const Ref<sl::host::MPoly> polys(sl::hostbuild::meshArray(mesh, sl::hostbuild::MeshArray::polygons));
  const Ref<sl::host::MLoop> loops(sl::hostbuild::meshArray(mesh, sl::hostbuild::MeshArray::loops));
  std::vector<std::uint32_t> first;
  const std::int32_t totloop = mesh.get(F::Mesh::totloop);
  for (std::int32_t p = 0; p < mesh.get(F::Mesh::totpoly); ++p) {
    const std::int32_t start = polys.at(p).get(F::MPoly::loopstart);
    if (start < 0 || start >= totloop) throw std::runtime_error("a polygon starts outside the loops");
    first.push_back(loops.at(start).get(F::MLoop::v));
  }
  return first;
}

BuiltStrips convert(const ExportTable& exports, HairSample& sample, HairSystemSample& system) {
  RequestResult request = runTypicalRequest(exports, sample, system);
  if (request.updated != request.built)
    throw std::runtime_error(system.name + ": the position update changed the counts");
  if (request.movedVertices == 0)
    throw std::runtime_error(system.name + ": the position update left the strip mesh alone");
  // What is read back below stays inside the arrays the mesh was made with.
  if (countsOf(request.mesh) != request.built)
    throw std::runtime_error(system.name + ": the strip mesh does not hold the built counts");
  StripCensus census = takeCensus(request.lists.roots, request.lists.secondRow, request.built.vertices,
                                  polygonFirstVertices(request.mesh));
  return {&system, std::move(request), std::move(census)};
}

ObjObject objObjectOf(const BuiltStrips& built) {
  const Ref<sl::host::Mesh> mesh = built.request.mesh;
  const Ref<sl::host::MVert> verts(sl::hostbuild::meshArray(mesh, sl::hostbuild::MeshArray::vertices));
  const Ref<sl::host::MPoly> polys(sl::hostbuild::meshArray(mesh, sl::hostbuild::MeshArray::polygons));
  const Ref<sl::host::MLoop> loops(sl::hostbuild::meshArray(mesh, sl::hostbuild::MeshArray::loops));
  const Ref<sl::host::MLoopUV> uvs(sl::hostbuild::meshArray(mesh, sl::hostbuild::MeshArray::uvs));
  ObjObject object{built.system->name, {}, {}, {}, {}};
  for (std::int32_t v = 0; v < mesh.get(F::Mesh::totvert); ++v) {
    const float* co = verts.at(v).ptr(F::MVert::co);
    object.positions.push_back({co[0], co[1], co[2]});
  }
  for (std::int32_t l = 0; l < mesh.get(F::Mesh::totloop); ++l) {
    object.loopVertices.push_back(loops.at(l).get(F::MLoop::v));
    const float* uv = uvs.at(l).ptr(F::MLoopUV::uv);
    object.loopUVs.push_back({uv[0], uv[1]});
  }
  for (std::int32_t p = 0; p < mesh.get(F::Mesh::totpoly); ++p) {
    const auto strip = static_cast<std::size_t>(built.census.polygonStrip[static_cast<std::size_t>(p)]);
    object.polygons.push_back({polys.at(p).get(F::MPoly::loopstart), polys.at(p).get(F::MPoly::totloop),
                               built.census.strips[strip].kind - 1});
  }
  return object;
}

// Each kind of strip has its band of U in the texture atlas; V runs along
// the hair inside the texture. For an object that the OBJ writer took.
void checkUvBands(const ObjObject& object) {
  constexpr float kBandStart[kStripKinds] = {0.005f, 0.111f, 0.313f, 0.611f};
  constexpr float kBandEnd[kStripKinds] = {0.101f, 0.303f, 0.601f, 0.995f};
  constexpr float kSlack = 1e-4f;
  for (const ObjPolygon& p : object.polygons) {
    const auto kind = static_cast<std::size_t>(p.group);
    for (std::int32_t l = p.loopStart; l < p.loopStart + p.loopCount; ++l) {
      const auto& uv = object.loopUVs[static_cast<std::size_t>(l)];
      if (uv[0] < kBandStart[kind] - kSlack || uv[0] > kBandEnd[kind] + kSlack || uv[1] < 0.0f || uv[1] > 1.0f) {
        throw std::runtime_error(object.name + ": a UV outside the band of its strip kind");
      }
    }
  }
}

ObjScene sceneOf(const std::vector<BuiltStrips>& built, const std::filesystem::path& mtl) {
  ObjScene scene{mtl.filename().string(),
                 {{"strip_kind1", {0.85f, 0.55f, 0.25f}},
                  {"strip_kind2", {0.35f, 0.70f, 0.30f}},
                  {"strip_kind3", {0.25f, 0.45f, 0.85f}},
                  {"strip_kind4", {0.75f, 0.30f, 0.70f}}},
                 {}};
  for (const BuiltStrips& b : built) scene.objects.push_back(objObjectOf(b));
  return scene;
}

void writeFiles(const ObjScene& scene, const std::filesystem::path& obj, const std::filesystem::path& mtl) {
  if (obj.has_parent_path()) std::filesystem::create_directories(obj.parent_path());
  std::ofstream objFile(obj), mtlFile(mtl);
  writeObj(objFile, scene);
  writeMtl(mtlFile, scene);
  if (!objFile.flush() || !mtlFile.flush()) throw std::runtime_error("cannot write " + obj.string());
}

// The written file read back: sound indices, and as many elements as the
// strip meshes hold, one texture coordinate per face corner.
ObjCheck checkWritten(const std::filesystem::path& obj, const std::vector<BuiltStrips>& built) {
  std::ifstream in(obj);
  ObjCheck check = checkObj(in);
  if (!check.error.empty()) throw std::runtime_error(obj.string() + ": " + check.error);
  MeshCounts total;
  for (const BuiltStrips& b : built) {
    total.vertices += b.request.built.vertices;
    total.loops += b.request.built.loops;
    total.polygons += b.request.built.polygons;
  }
  if (check.vertices != static_cast<std::size_t>(total.vertices) ||
      check.uvs != static_cast<std::size_t>(total.loops) || check.corners != static_cast<std::size_t>(total.loops) ||
      check.faces != static_cast<std::size_t>(total.polygons)) {
    throw std::runtime_error(obj.string() + ": element counts differ from the strip meshes");
  }
  return check;
}

void printStrips(const BuiltStrips& b) {
  const MeshCounts& c = b.request.built;
  std::printf("%s: %d hairs -> %zu strips\n", b.system->name.c_str(), b.system->hairs, b.census.strips.size());
  for (int kind = 1; kind <= kStripKinds; ++kind) {
    std::printf("  kind %d (%d column%s): %5d open, %5d closed\n", kind, kind, kind > 1 ? "s" : " ",
                b.census.count(kind, false), b.census.count(kind, true));
  }
  std::printf("  %d vertices, %d edges, %d loops, %d polygons\n", c.vertices, c.edges, c.loops, c.polygons);
  std::printf("  position update, strips made wider: %d of %d vertices moved in place\n", b.request.movedVertices,
              c.vertices);
}

void printTimes(const std::vector<BuiltStrips>& built) {
  std::printf("\n%-30s", "stage times (ms)");
  for (const BuiltStrips& b : built) std::printf("%16s", b.system->name.c_str());
  std::printf("\n");
  for (std::size_t s = 0; s < kStageCount; ++s) {
    std::printf("  %-28s", stageName(static_cast<Stage>(s)));
    for (const BuiltStrips& b : built) std::printf("%16.3f", 1000.0 * b.request.times.seconds[s]);
    std::printf("\n");
  }
}

int run(const Options& options) {
  const auto start = std::chrono::steady_clock::now();
  HairSample sample(sampleSizeOf(options));
  const double grown = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const ExportLibrary library(options.library);
  const ExportTable exports = library.exports();

  std::vector<BuiltStrips> built;
  for (HairSystemSample& system : sample.systems()) built.push_back(convert(exports, sample, system));

  std::filesystem::path mtl = options.out;
  mtl.replace_extension(".mtl");
  const ObjScene scene = sceneOf(built, mtl);
  writeFiles(scene, options.out, mtl);
  for (const ObjObject& object : scene.objects) checkUvBands(object);
  const ObjCheck check = checkWritten(options.out, built);

  std::printf("\nstrandloom demo: %d hairs on a scalp of %d faces, grown in %.1f ms\nlibrary: %s\n\n",
              sample.hairCount(), sample.scalpFaces(), 1000.0 * grown, options.library.c_str());
  for (const BuiltStrips& b : built) printStrips(b);
  printTimes(built);
  std::printf("\nwrote %s: %zu v, %zu vt, %zu f (%zu corners, one vt each), materials in %s\n",
              options.out.string().c_str(), check.vertices, check.uvs, check.faces, check.corners,
              mtl.string().c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options) {
      std::fprintf(stderr, kUsage, argv[0]);
      return 2;
    }
    return run(*options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "strandloom_demo: %s\n", e.what());
    return 1;
  }
}
