// The inputs of the command line as plain data: a scalp mesh from a
// Wavefront OBJ (its faces, and its OBJ groups as vertex groups of weight
// 1), vertex-group weights from a text file, and hairs as OBJ polylines or
// in the binary .hair format of hair data sets. The writers make the same
// files, for the bundled sample and for round trips.
//
// The scalp and the hairs are held Z up as Blender holds them. A file that
// is Y up (OBJ by default, as Blender's OBJ export writes it) has its
// (x, y, z) taken as (x, -z, y), as Blender's OBJ import takes them; a Z-up
// file (.hair by default) is taken as it stands.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/host_builders.h"
#include "tools/sample/hair_sample.h"

namespace sl::cli {

using hostbuild::MeshShape;
using hostbuild::Strand;
using sample::ScalpGroup;

// A fault of an input file: the message names the file and, in a text
// file, the line.
class InputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class UpAxis { y, z };

struct ScalpInput {
  MeshShape shape;
  std::vector<ScalpGroup> groups;
};

// `label` names the file in messages. Faces need three corners or more,
// each naming a vertex defined before it (negative indices count back from
// the last one); every coordinate must be finite.
ScalpInput readScalpObj(std::istream& in, const std::string& label, UpAxis up = UpAxis::y);

// The hairs of an OBJ file's `l` elements, two points or more each. An
// element is a whole hair, root first; elements that meet end to end (the
// same vertex ends both, and no third element ends there) are one hair, as
// a hair mesh exported edge by edge gives them. Which end of a joined hair
// is the root the file does not say: `joined` marks them for the scalp to
// tell.
struct HairObj {
  std::vector<Strand> strands;
  std::vector<bool> joined;  // per strand: made of two elements or more
  std::size_t elements = 0;
};
HairObj readHairObj(std::istream& in, const std::string& label, UpAxis up = UpAxis::y);

// Lines of `GROUP VERTEX WEIGHT`: VERTEX counts the scalp's vertices from 1
// as OBJ does, WEIGHT is from 0 to 1. Blank lines and `#` comments are
// skipped. Weights join the group of that name, made when the scalp has
// none; a vertex named twice keeps the last weight.
void readWeights(std::istream& in, const std::string& label, std::size_t vertexCount,
                 std::vector<ScalpGroup>& groups);

// A .hair file: a 128-byte header ("HAIR", the hair and point counts, which
// arrays follow, the defaults for absent arrays, 88 bytes of text), then
// per hair its segment count (16 bits), per point three floats, and per
// point the optional thickness, transparency and colour. Little-endian.
struct HairFile {
  std::vector<Strand> strands;
  std::vector<float> thickness;                  // per point, or none
  std::vector<float> transparency;               // per point, or none
  std::vector<std::array<float, 3>> colours;     // per point, or none
  std::string info;                              // the header's text
};

HairFile readHairFile(std::istream& in, const std::string& label, UpAxis up = UpAxis::z);
// Writes the segment array always, and the optional arrays that are one per
// point. Throws std::invalid_argument for a strand of fewer than two or more
// than 65536 points, or an optional array of another length.
void writeHairFile(std::ostream& out, const HairFile& hairs);

void writeScalpObj(std::ostream& out, const MeshShape& scalp);
void writeHairObj(std::ostream& out, const std::vector<Strand>& strands);
void writeWeights(std::ostream& out, const std::vector<ScalpGroup>& groups);

}  // namespace sl::cli
