// The command line as a pipeline meets it: every bad input ends with its
// message, a non-zero exit and no output file; the outputs open in their
// readers with sound counts, indices and UVs; the same hairs as OBJ and as
// .hair give the same cards bit for bit; options win over the settings file.
#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "hair/state/setting_ranges.h"
#include "tools/cli/command_line.h"
#include "tools/cli/strip_settings.h"
#include "tools/cli/tests/cli_fixture.h"
#include "tools/sample/obj_writer.h"

namespace sl::cli {
namespace {

// The scalp comes first and the hairs second; CliTest::run turns the "@/" into the test's folder.
const std::vector<std::string> kScene = {"@/scalp.obj", "@/hairs.obj"};

// Takes the first list by value, so adding to kScene or kToObj leaves the shared constant
// unchanged. A bare braced list cannot be an operand of +, which is why the cases spell out the
// vector type.
std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One failing run: `code` must match exactly, while `message` need only appear somewhere in the
// error output, so paths in front of it do not matter.
struct BadRun {
  const char* what;
  std::vector<std::string> args;
  int code;
  const char* message;
  // A file the case writes first, and its bytes.
  const char* file = nullptr;
  std::string bytes{};
};

// Cuts five bytes off the end of a valid file. The header stays whole and still announces all the
// data, so the reader gets past it and fails on what follows.
std::string truncatedHair(const std::vector<Strand>& hairs) {
  std::ostringstream bytes;
  writeHairFile(bytes, {hairs, {}, {}, {}, ""});
  const std::string whole = bytes.str();
  return whole.substr(0, whole.size() - 5);
}

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of BadRun. It
// prints the case's short description in place of the raw bytes of the struct.
void PrintTo(const BadRun& c, std::ostream* out) { *out << c.what; }

class BadRuns : public CliTest, public ::testing::WithParamInterface<BadRun> {};

// Must be defined, like kScene, before kBadRuns: the table is built from both at start-up, and
// objects of one source file are initialised in the order they are defined.
const std::vector<std::string> kToObj = {"-o", "@/out.obj"};

// The cases expect kExitUsage for mistakes in the arguments themselves and kExitFailed for trouble
// met with files and folders or their contents. Several sit just past a limit: the scalp of 4 x 4
// quads has 5 x 5 = 25 vertices, so a weight for vertex 26 is the first to be refused, and the
// settings file gives uv-scale 0 against a least value of 0.01.
const BadRun kBadRuns[] = {
    {"unknown option", kScene + kToObj + std::vector<std::string>{"--colums", "3"}, kExitUsage,
     "--colums: no such option"},
    {"count out of range", kScene + kToObj + std::vector<std::string>{"--columns", "7"}, kExitUsage,
     "--columns: 7 is out of range (1 to 4)"},
    {"count not a number", kScene + kToObj + std::vector<std::string>{"--columns", "two"}, kExitUsage,
     "--columns: \"two\" is not a number"},
    {"count not whole", kScene + kToObj + std::vector<std::string>{"--points", "2.5"}, kExitUsage,
     "--points: 2.5 is not a whole number"},
    {"not a number", kScene + kToObj + std::vector<std::string>{"--bow", "nan"}, kExitUsage,
     "--bow: nan is not a finite number"},
    {"overflowing number", kScene + kToObj + std::vector<std::string>{"--root-width", "1e999"}, kExitUsage,
     "--root-width: 1e999 is not a finite number"},
    {"negative width", kScene + kToObj + std::vector<std::string>{"--tip-width", "-0.1"}, kExitUsage,
     "--tip-width: -0.1 is out of range (0 to 2000000)"},
    {"option without its value", kScene + kToObj + std::vector<std::string>{"--columns"}, kExitUsage,
     "--columns: needs a value"},
    {"negative thread count", kScene + kToObj + std::vector<std::string>{"--threads", "-2"}, kExitUsage,
     "--threads: -2 is out of range (0 or more)"},
    {"no output", kScene, kExitUsage, "-o OUT.obj or OUT.glb is missing"},
    {"output of another kind", kScene + std::vector<std::string>{"-o", "@/out.fbx"}, kExitUsage,
     "the output ends in .obj or .glb"},
    {"output onto an input", kScene + std::vector<std::string>{"-o", "@/scalp.obj"}, kExitUsage,
     "is an input of the run too"},
    {"one input", {"@/scalp.obj", "-o", "@/out.obj"}, kExitUsage, "needs a scalp and hairs"},
    {"missing output folder", kScene + std::vector<std::string>{"-o", "@/no/out.obj"}, kExitFailed,
     "cannot write into", nullptr},
    {"missing scalp", std::vector<std::string>{"@/none.obj", "@/hairs.obj"} + kToObj, kExitFailed,
     "none.obj: cannot be read: No such file or directory"},
    {"polyline index out of range", std::vector<std::string>{"@/scalp.obj", "@/bad.obj"} + kToObj, kExitFailed,
     "bad.obj:3: vertex 3 is out of range: 2 vertices defined so far", "bad.obj", "v 0 0 0\nv 0 1 0\nl 1 3\n"},
    {"polyline of one point", std::vector<std::string>{"@/scalp.obj", "@/bad.obj"} + kToObj, kExitFailed,
     "bad.obj:2: a hair needs two points or more", "bad.obj", "v 0 0 0\nl 1\n"},
    {"coordinate not finite", std::vector<std::string>{"@/scalp.obj", "@/bad.obj"} + kToObj, kExitFailed,
     "bad.obj:1: \"nan\" is not a finite number", "bad.obj", "v 0 nan 0\n"},
    {"face of a missing vertex", std::vector<std::string>{"@/bad.obj", "@/hairs.obj"} + kToObj, kExitFailed,
     "bad.obj:4: vertex 4 is out of range: 3 vertices defined so far", "bad.obj",
     "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 4\n"},
    {"scalp without faces", std::vector<std::string>{"@/bad.obj", "@/hairs.obj"} + kToObj, kExitFailed,
     "bad.obj:1: no faces", "bad.obj", "v 0 0 0\n"},
    {"not a .hair file", std::vector<std::string>{"@/scalp.obj", "@/bad.hair"} + kToObj, kExitFailed,
     "bad.hair: truncated: the header need 128 bytes", "bad.hair", "HAIR"},
    {"nothing to build", std::vector<std::string>{"@/scalp.obj", "@/bad.obj"} + kToObj, kExitFailed,
     "bad.obj: no hairs: nothing to build", "bad.obj", "v 0 0 0\n"},
    {"weight out of range", kScene + kToObj + std::vector<std::string>{"--weights", "@/w.txt"}, kExitFailed,
     "w.txt:2: weight 1.5 is outside 0 to 1", "w.txt", "# group vertex weight\ncrown 3 1.5\n"},
    {"weight of a missing vertex", kScene + kToObj + std::vector<std::string>{"--weights", "@/w.txt"}, kExitFailed,
     "w.txt:1: vertex 26 is out of range: 25 vertices in the scalp", "w.txt", "crown 26 0.5\n"},
    {"group the scalp lacks", kScene + kToObj + std::vector<std::string>{"--column-group", "crown"}, kExitFailed,
     "--column-group crown: ", nullptr},
    {"settings file of an unknown key", kScene + kToObj + std::vector<std::string>{"--settings", "@/s.json"},
     kExitFailed, "s.json:1: \"colums\": no such setting", "s.json", "{\"colums\": 3}"},
    {"settings file of a wrong type", kScene + kToObj + std::vector<std::string>{"--settings", "@/s.json"},
     kExitFailed, "s.json:1: \"closed\": must be true or false", "s.json", "{\"closed\": 1}"},
    {"settings file value out of range", kScene + kToObj + std::vector<std::string>{"--settings", "@/s.json"},
     kExitFailed, "s.json:1: \"uv-scale\": 0 is out of range (0.01 to 100)", "s.json", "{\"uv-scale\": 0}"},
    {"settings file not JSON", kScene + kToObj + std::vector<std::string>{"--settings", "@/s.json"}, kExitFailed,
     "s.json: not JSON", "s.json", "{\"columns\": 3,"},
};

TEST_P(BadRuns, EndWithTheirMessageAndNoOutput) {
  const BadRun& c = GetParam();
  // Has to come before the run, which reads the file through an "@/" argument or a --settings or
  // --weights option.
  if (c.file != nullptr) write(c.file, c.bytes);
  // A failed run leaves what an earlier one wrote as it was, the material
  // library beside the OBJ too: it replaces only what it wrote whole.
  const bool toOut = std::find(c.args.begin(), c.args.end(), "@/out.obj") != c.args.end();
  // Cases that write elsewhere, or name no output, skip this; the checks after the run use the
  // same condition.
  if (toOut) {
    write("out.obj", "an earlier result");
    write("out.mtl", "a hand-made material library");
  }
  const RunResult r = run(c.args);
  EXPECT_EQ(r.code, c.code) << r.err;
  EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  // Text such as "std::" would mean that an internal exception or type name had reached the user.
  EXPECT_EQ(r.err.find("std::"), std::string::npos) << r.err;
  // Errors belong on the error stream alone, so that a pipeline reading the output gets nothing
  // from a failed run.
  EXPECT_EQ(r.out, "");
  if (toOut) {
    EXPECT_EQ(read("out.obj"), "an earlier result");
    EXPECT_EQ(read("out.mtl"), "a hand-made material library");
  }
  // Neither file is prepared above, so if one exists the failed run made it; no/out.obj would also
  // mean that a missing folder had been created.
  for (const char* name : {"out.glb", "no/out.obj"}) EXPECT_FALSE(std::filesystem::exists(file(name))) << name;
  // file("") is the test folder itself. No partly written file with ".part-" in its name may
  // remain there.
  for (const auto& entry : std::filesystem::directory_iterator(file("")))
    EXPECT_EQ(entry.path().string().find(".part-"), std::string::npos) << entry.path();
}

std::string caseName(const ::testing::TestParamInfo<BadRun>& info) {
  std::string name = info.param.what;
  // GoogleTest allows only letters, digits and underscores in these names, and they must be
  // unique. "not a .hair file" becomes not_a__hair_file, so two descriptions must not differ in
  // punctuation alone.
  for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(CommandLine, BadRuns, ::testing::ValuesIn(kBadRuns), caseName);

// Stands apart from kBadRuns because its bytes come from hairs_, which SetUp fills, while the
// table is built before any test runs.
TEST_F(CliTest, TruncatedHairFileNamesWhatIsMissing) {
  write("cut.hair", truncatedHair(hairs_));
  const RunResult r = run({"@/scalp.obj", "@/cut.hair", "-o", "@/out.glb"});
  EXPECT_EQ(r.code, kExitFailed);
  EXPECT_NE(r.err.find("cut.hair: truncated: the segment counts and points need"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(file("out.glb")));
}

// The run needs --json, or parsing its output throws and fails the test. The exit code is checked
// with EXPECT because ASSERT cannot be used in a function that returns a value.
nlohmann::json summaryOf(const RunResult& r) {
  EXPECT_EQ(r.code, kExitDone) << r.err;
  return nlohmann::json::parse(r.out);
}

// Kinds count from 1 and the array from 0, so kind 3 is read from entry 2. Open and closed strips
// are added together.
int stripsOfKind(const nlohmann::json& summary, int kind) {
  const auto& k = summary["strips"][static_cast<std::size_t>(kind - 1)];
  return k["open"].get<int>() + k["closed"].get<int>();
}

// The first run shows that the file takes effect at all; without it the second could pass with the
// file ignored.
TEST_F(CliTest, OptionsWinOverTheSettingsFile) {
  write("s.json", "{\"columns\": 1, \"closed\": true}");
  const nlohmann::json fileOnly = summaryOf(run(kScene + std::vector<std::string>{"-o", "@/a.obj", "--json", "-q",
                                                                                  "--settings", "@/s.json"}));
  // The scene has 16 hairs, and the file's single column puts each of them in kind 1.
  EXPECT_EQ(stripsOfKind(fileOnly, 1), 16);
  // The options come after --settings here and contradict both of its keys, a count as well as a
  // flag turned off by its --no- form.
  const nlohmann::json both = summaryOf(run(kScene + std::vector<std::string>{
                                                         "-o", "@/b.obj", "--json", "-q", "--settings", "@/s.json",
                                                         "--columns", "3", "--no-closed"}));
  EXPECT_EQ(stripsOfKind(both, 3), 16);
  // Entry 2 is kind 3. Since the 16 strips counted above include closed ones, this check is what
  // proves that --no-closed won.
  EXPECT_EQ(both["strips"][2]["closed"].get<int>(), 0);
}

// A scalp's vertex groups weigh the columns only when named, as the
// add-on leaves an unnamed group alone.
TEST_F(CliTest, VertexGroupsWeighOnlyWhenNamed) {
  // Weights run through 0, 0.25, 0.5, 0.75 and 1 in turn, which covers the steps column-group
  // distinguishes. Vertices are numbered from 1 in the file, hence v + 1.
  std::string weights;
  for (std::size_t v = 0; v < scalp_.positions.size(); ++v)
    weights += "crown " + std::to_string(v + 1) + " " + std::to_string(static_cast<double>(v % 5) / 4.0) + "\n";
  write("w.txt", weights);
  const std::vector<std::string> args = kScene + std::vector<std::string>{"--weights", "@/w.txt", "--json", "-q"};
  const nlohmann::json unnamed = summaryOf(run(args + std::vector<std::string>{"-o", "@/a.obj"}));
  // The weights are loaded but no group is named, so the default of two columns holds for all 16
  // hairs.
  EXPECT_EQ(stripsOfKind(unnamed, 2), 16);
  const nlohmann::json named =
      summaryOf(run(args + std::vector<std::string>{"-o", "@/b.obj", "--column-group", "crown"}));
  // Some hairs must have moved to another kind, and the sum below shows that none was lost on the
  // way.
  EXPECT_LT(stripsOfKind(named, 2), 16);
  EXPECT_EQ(stripsOfKind(named, 1) + stripsOfKind(named, 2) + stripsOfKind(named, 3) + stripsOfKind(named, 4), 16);
}

// The same hairs read from OBJ and from .hair, and the written OBJ read
// back: the floats survive every step, so the cards agree bit for bit.
TEST_F(CliTest, SameCardsFromObjAndHairFiles) {
  // ASSERT rather than EXPECT, since without both outputs the comparison below has nothing to
  // read.
  ASSERT_EQ(run(kScene + std::vector<std::string>{"-o", "@/from_obj.obj", "-q"}).code, kExitDone);
  ASSERT_EQ(run({"@/scalp.obj", "@/hairs.hair", "-o", "@/from_hair.obj", "-q"}).code, kExitDone);
  const std::string fromObj = read("from_obj.obj"), fromHair = read("from_hair.obj");
  // Guards against two nearly empty files passing as equal.
  EXPECT_GT(fromObj.size(), 1000u);
  // Compares from the first line break on, so the first lines of the two files may differ.
  EXPECT_EQ(fromObj.substr(fromObj.find('\n')), fromHair.substr(fromHair.find('\n')));
  EXPECT_EQ(read("from_obj.mtl"), read("from_hair.mtl"));
}

// The run on one thread is the reference. more.obj is written anew for each count, and ASSERT
// stops the test before a stale one could be compared.
TEST_F(CliTest, EveryThreadCountWritesTheSameCards) {
  ASSERT_EQ(run(kScene + std::vector<std::string>{"-o", "@/one.obj", "-q", "--threads", "1"}).code, kExitDone);
  for (const char* threads : {"0", "3"}) {
    ASSERT_EQ(run(kScene + std::vector<std::string>{"-o", "@/more.obj", "-q", "--threads", threads}).code, kExitDone);
    const std::string one = read("one.obj"), more = read("more.obj");
    EXPECT_EQ(one.substr(one.find('\n')), more.substr(more.find('\n'))) << threads;
  }
}

TEST_F(CliTest, ObjOutputOpensWithItsCounts) {
  const nlohmann::json s =
      summaryOf(run(kScene + std::vector<std::string>{"-o", "@/cards.obj", "--json", "-q", "--with-scalp"}));
  std::istringstream obj(read("cards.obj"));
  const sample::ObjCheck check = sample::checkObj(obj, false);
  EXPECT_EQ(check.error, "");
  // The summary's "vertices" counts the strips alone, so the 25 scalp vertices are added for the
  // file as a whole.
  EXPECT_EQ(check.vertices, s["vertices"].get<std::size_t>() + scalp_.positions.size());
  EXPECT_EQ(check.normals, check.vertices);
  // One texture coordinate per strip corner; the scalp has none.
  EXPECT_EQ(check.uvs, s["loops"].get<std::size_t>());
  // The scalp's faces are quads without texture coordinates: 16 of them bring 64 corners beyond
  // those that have a UV.
  EXPECT_EQ(check.corners, check.uvs + 4 * scalp_.faces.size());
  EXPECT_EQ(check.faces, s["polygons"].get<std::size_t>() + scalp_.faces.size());
  // Unlike the top-level counts, those under "output" include the scalp.
  EXPECT_EQ(check.faces, s["output"]["polygons"].get<std::size_t>());
  // An OBJ keeps whole polygons and a GLB holds triangles, so the summary names just the count
  // that fits its output; the GLB test checks the reverse.
  EXPECT_FALSE(s["output"].contains("triangles"));
  EXPECT_EQ(check.materials.back(), "scalp");
  EXPECT_NE(read("cards.mtl").find("newmtl strip_kind2"), std::string::npos);
}

TEST_F(CliTest, GlbOpensInTinygltfWithSoundIndicesAndUVs) {
  const nlohmann::json s = summaryOf(run(kScene + std::vector<std::string>{
                                                      "-o", "@/cards.glb", "--json", "-q", "--with-scalp",
                                                      "--preview", "@/cards.png"}));
  tinygltf::Model model;
  tinygltf::TinyGLTF loader;
  std::string error, warning;
  ASSERT_TRUE(loader.LoadBinaryFromFile(&model, &error, &warning, file("cards.glb").string())) << error;
  EXPECT_EQ(model.materials.size(), 5u);
  ASSERT_EQ(model.meshes.size(), 2u);
  std::size_t vertices = 0, triangles = 0;
  // Reads to the end of the buffer view, not just the accessor's count. This holds only while a
  // view serves a single accessor of tightly packed floats from its start, and while the file has
  // one buffer.
  const auto floatsOf = [&](int accessor) {
    const tinygltf::Accessor& a = model.accessors[static_cast<std::size_t>(accessor)];
    const tinygltf::BufferView& v = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
    const auto* data = reinterpret_cast<const float*>(model.buffers[0].data.data() + v.byteOffset + a.byteOffset);
    return std::vector<float>(data, data + v.byteLength / sizeof(float));
  };
  for (const tinygltf::Mesh& mesh : model.meshes) {
    for (const tinygltf::Primitive& p : mesh.primitives) {
      // Vertices are counted per primitive, which is right only while primitives do not share a
      // position accessor.
      const std::size_t count = model.accessors[static_cast<std::size_t>(p.attributes.at("POSITION"))].count;
      vertices += count;
      for (const char* attribute : {"POSITION", "NORMAL"}) {
        for (const float f : floatsOf(p.attributes.at(attribute))) ASSERT_TRUE(std::isfinite(f)) << attribute;
      }
      // Only the strips carry texture coordinates; at() would throw for the scalp's mesh.
      if (mesh.name == "strips") {
        for (const float f : floatsOf(p.attributes.at("TEXCOORD_0"))) {
          ASSERT_GE(f, 0.0f);
          ASSERT_LE(f, 1.0f);
        }
      }
      const tinygltf::Accessor& indices = model.accessors[static_cast<std::size_t>(p.indices)];
      const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(indices.bufferView)];
      // Read as 32-bit indices, so a writer that changed to 16-bit ones would need this changed
      // with it.
      const auto* index = reinterpret_cast<const std::uint32_t*>(model.buffers[0].data.data() + view.byteOffset);
      ASSERT_EQ(indices.count % 3, 0u);
      // In glTF an index refers to its own primitive's vertices, so the limit is this primitive's
      // count and not the running total.
      for (std::size_t i = 0; i < indices.count; ++i) ASSERT_LT(index[i], count);
      triangles += indices.count / 3;
    }
  }
  EXPECT_EQ(vertices, s["output"]["vertices"].get<std::size_t>());
  EXPECT_EQ(triangles, s["output"]["triangles"].get<std::size_t>());
  EXPECT_FALSE(s["output"].contains("polygons"));
  // A polygon gives at least one triangle and a quad gives two, so the polygon count is a lower
  // bound.
  EXPECT_GE(triangles, s["polygons"].get<std::size_t>() + scalp_.faces.size());
  // Tests only that a picture of some size was written; its contents are not decoded.
  EXPECT_GT(std::filesystem::file_size(file("cards.png")), 1000u);
}

TEST_F(CliTest, QuietRunPrintsOnlyItsSummary) {
  const RunResult r = run(kScene + std::vector<std::string>{"-o", "@/cards.obj", "--quiet"});
  EXPECT_EQ(r.code, kExitDone);
  EXPECT_EQ(r.err, "");
  // The hair count is the scene's 4 x 4, and all strips are of kind 2 because that is the default
  // number of columns.
  EXPECT_NE(r.out.find("strandloom: 16 hairs -> 16 strips (kind 1: 0, kind 2: 16,"), std::string::npos) << r.out;
}

TEST(CommandLineHelp, ListsEverySettingWithItsUnitDefaultAndRange) {
  std::ostringstream out, err;
  EXPECT_EQ(runCommandLine({"--help"}, "", out, err), kExitDone);
  const std::string help = out.str();
  for (const SettingRow& row : settingRows()) {
    const std::size_t at = help.find("--" + std::string(row.name));
    ASSERT_NE(at, std::string::npos) << row.name;
    // An entry runs up to the next line that starts with two spaces and dashes. For the last one
    // find returns npos, and substr then takes the rest of the text.
    const std::string entry = help.substr(at, help.find("\n  --", at + 1) - at);
    EXPECT_NE(entry.find("default: " + describeDefault(row)), std::string::npos) << entry;
    EXPECT_NE(entry.find("range: " + describeRange(row)), std::string::npos) << entry;
    if (!row.unit.empty()) {
      EXPECT_NE(entry.find("unit: " + std::string(row.unit)), std::string::npos) << entry;
    }
  }
  EXPECT_EQ(err.str(), "");
}

// Every number the command line takes has the range the library enforces;
// a whole width is twice the library's half width.
TEST(CommandLineHelp, RangesAreTheLibrarys) {
  for (const SettingRow& row : settingRows()) {
    // Flags and group names have no numeric range to compare; switched settings do and stay in.
    if (row.kind == SettingKind::flag || row.kind == SettingKind::group) continue;
    const bool wholeWidth = row.name == "root-width" || row.name == "mid-width" || row.name == "tip-width";
    // The range of mid-width ends at 2000000 edge to edge, which halves to the 1000000 expected of
    // the library. Halving is exact in a double, so plain equality works below.
    const double scale = wholeWidth ? 0.5 : 1.0;
    const std::u8string member(row.member);
    // rangeOf takes UTF-16 while the table holds UTF-8, so the name is converted by hand.
    std::u16string wide;
    for (std::size_t i = 0; i < member.size();) {
      const auto c = static_cast<unsigned char>(member[i]);
      // The lead byte tells how many bytes follow: none below 0x80, one below 0xE0, else two.
      // Characters of four bytes are not covered, so member names must stay within the 16-bit
      // range.
      const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : 2;
      char16_t unit = extra == 0 ? c : extra == 1 ? (c & 0x1F) : (c & 0x0F);
      // Each further byte adds six bits. For E5 AE BD the lead gives 5, then 5 << 6 | 0x2E =
      // 0x16E, then 0x16E << 6 | 0x3D = 0x5BBD.
      for (int k = 1; k <= extra; ++k) unit = static_cast<char16_t>(unit << 6 | (member[i + static_cast<std::size_t>(k)] & 0x3F));
      wide.push_back(unit);
      i += static_cast<std::size_t>(extra) + 1;
    }
    const hair::SettingRange* range = hair::rangeOf(wide.c_str());
    // Stops at a member the library does not know, before the null pointer would be used.
    ASSERT_NE(range, nullptr) << row.name;
    EXPECT_EQ(row.least * scale, range->least) << row.name;
    EXPECT_EQ(row.most * scale, range->most) << row.name;
    EXPECT_EQ(row.whole, range->whole) << row.name;
  }
}

// The README's settings table is the table of the code, row by row.
TEST(CommandLineHelp, ReadmeTableHasEverySettingAsTheCodeHasIt) {
  // If the file cannot be opened the text stays empty, and the first row's ASSERT reports it.
  std::ifstream in(std::string(STRANDLOOM_SOURCE_DIR) + "/README.md");
  std::ostringstream text;
  text << in.rdbuf();
  const std::string readme = text.str();
  for (const SettingRow& row : settingRows()) {
    // Appended: GCC 12's Release build warns falsely (-Wrestrict) on a
    // literal + std::string&&.
    std::string option = "--";
    option.append(row.name);
    if (!row.valueName.empty()) option.append(" ").append(row.valueName);
    // The closing backtick makes the match exact, placeholder included. A flag is looked up by its
    // plain name, without the --no- form that settingsHelp adds.
    const std::size_t at = readme.find(std::string("| `").append(option).append("`"));
    ASSERT_NE(at, std::string::npos) << option;
    const std::string line = readme.substr(at, readme.find('\n', at) - at);
    std::string cells = " | ";
    // An empty unit still needs its cell. Columns gives " | polygons | 2 | 1 to 4 |", while
    // closed, which has no unit, gives " | | off | on or off |".
    cells.append(row.unit).append(row.unit.empty() ? "| " : " | ").append(describeDefault(row));
    cells.append(" | ").append(describeRange(row)).append(" |");
    EXPECT_NE(line.find(cells),
              std::string::npos)
        << line;
  }
}

}  // namespace
}  // namespace sl::cli
