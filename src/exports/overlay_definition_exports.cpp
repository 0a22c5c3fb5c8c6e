// Overlay draw lists: their sizes, blanking, switching off and copy-out.
#include "diagnostics/console.h"
#include "diagnostics/report.h"
#include "diagnostics/text.h"
#include "exports/exports.h"
#include "exports/overlay_state_instance.h"
#include "overlay/list_blanking.h"
#include "overlay/list_copy.h"
#include "overlay/list_definition.h"
#include "runtime/export_guard.h"

namespace {
using sl::overlay::overlayListsG;
// Reports from here carry this name, which differs from the path of the source.
constexpr char kSourceLabel[] = "VelmorLib/画画/画画";

// The size of a (count, size) pair.
std::int32_t sizeOf(const std::int32_t* pair) { return pair[1]; }

// Reports a missing size pair, in the words of the add-on's drawing code.
bool pairGiven(const std::int32_t* pair, const char* message) {
  // Tells the caller whether the pair can be read; sizeOf does not test for null, so each pair
  // must pass here first.
  if (pair != nullptr) return true;
  SL_REPORT(SL_U8("py_定义画数"), message, "◆", "__");
  return false;
}
// Record is deduced from source and destination alike, so a destination of another record type
// does not compile.
template <class Record>
void copyOutTo(const char* functionU8, const char* condition, const Record& source, Record* destination) {
  // The condition text differs per list, so the report names the missing argument in the caller's
  // terms.
  if (!SL_RECORD_GIVEN(destination, functionU8, condition)) return;
  sl::guardedExport(functionU8, [&] { sl::overlay::copyOut(source, *destination); });
}
}  // namespace

// A missing pair changes nothing; a size beyond the list limit leaves only its own list.
SL_EXPORT void py_定义画数(const std::int32_t* pointPair, const std::int32_t* segmentPair,
                       const std::int32_t* polylinePair, std::int32_t markerCapacity, std::int32_t triangleCapacity,
                       std::int32_t quadCapacity, std::int32_t faceCapacity) {
  const char* function = SL_U8("py_定义画数");
  // Every missing pair is reported before the call gives up.
  const bool points = pairGiven(pointPair, "L2条数丶iSize点 二二 NULL");
  // Each result is kept in its own variable; joining the calls with || would stop at the first
  // missing pair and leave the others unreported.
  const bool segments = pairGiven(segmentPair, "L2条数丶iSize一一 二二 NULL");
  const bool polylines = pairGiven(polylinePair, "L2条数丶iSize乛 二二 NULL");
  if (!points || !segments || !polylines) return;
  sl::guardedExport(function, [&] {
    // The pairs are read here, after all three passed. A pair of 3 and 128 gives 128, its second
    // value. The sizes are filled by position, so a changed order of the int arguments would go
    // unnoticed by the compiler.
    const sl::overlay::MainSizes sizes{sizeOf(pointPair), sizeOf(segmentPair), sizeOf(polylinePair), markerCapacity,
                                       triangleCapacity, quadCapacity, faceCapacity};
    // The function name goes along so that the callee can name this export.
    sl::overlay::defineMainSizes(overlayListsG, sizes, function);
  });
}

// The fifth and sixth arguments are ignored; the face capacity is the seventh, as in py_定义画数.
SL_EXPORT void py_定义曲线画数(const std::int32_t* pointPair, const std::int32_t* segmentPair,
                         const std::int32_t* polylinePair, std::int32_t mainCapacity, std::int32_t, std::int32_t,
                         std::int32_t faceCapacity) {
  const char* function = SL_U8("py_定义曲线画数");
  // Here || stops at the first missing pair, so one report is made per call, where py_定义画数 reports
  // each of them.
  if (!SL_RECORD_GIVEN(pointPair, function, "L2条数丶iSize点 二二 NULL") ||
      !SL_RECORD_GIVEN(segmentPair, function, "L2条数丶iSize一一 二二 NULL") ||
      !SL_RECORD_GIVEN(polylinePair, function, "L2条数丶iSize乛 二二 NULL")) {
    return;
  }
  sl::guardedExport(function, [&] {
    // The main capacity comes fourth and the face capacity last, with the two ignored arguments
    // skipped.
    const sl::overlay::CurveSizes sizes{sizeOf(pointPair), sizeOf(segmentPair), sizeOf(polylinePair), mainCapacity,
                                        faceCapacity};
    sl::overlay::defineCurveSizes(overlayListsG, sizes, function);
  });
}

SL_EXPORT void py_定义V曲线画数() { sl::overlay::defineShortCurves(overlayListsG); }

SL_EXPORT void py_定义画数2d(std::int32_t n) {
  const char* function = SL_U8("py_定义画数2d");
  // The count is stored as given, with no range check at this point, so whatever reads it has to
  // cope with zero or a negative value.
  overlayListsG.lineCount2d = n;
  // The name is held as UTF-8 and goes through s巜charU before it is printed.
  sl::consolef("《《《  %s ,ciSize一一2d__=%d\n", sl::s巜charU(function), n);
}

SL_EXPORT void Δ定义画圆数() {
  sl::guardedExport(SL_U8("Δ定义画圆数"), [] { sl::overlay::defineCircleSizes(overlayListsG); });
}

// The keep value is passed on as the number it is, not turned into a flag as other int32 arguments
// are.
SL_EXPORT void 〇画(std::int32_t keep) { sl::overlay::blankMainLists(overlayListsG, keep); }

SL_EXPORT void 〇画dr(std::int32_t keep) {
  sl::consolef("《 《 《 %s \n", sl::s巜charU(SL_U8("〇画dr")));
  // Works on the curve lists, while 〇画 above works on the main ones; blanking one set does not
  // call for the other.
  sl::overlay::blankCurveLists(overlayListsG, keep);
}

// Takes no keep value, unlike the two blanking calls above.
SL_EXPORT void 〇画艹dr() { sl::overlay::switchListsOff(overlayListsG); }

// The copy-out exports fill a record of the caller's that shares the layout.
SL_EXPORT void 巜画点(sl::overlay::DrawPoints* destination) {
  // The record is copied at the time of the call, so a list redefined later has to be copied out
  // again.
  copyOutTo(SL_U8("巜画点"), "L点 二二 NULL", overlayListsG.mainPoints, destination);
}

SL_EXPORT void 巜画线(sl::overlay::DrawLines* destination) {
  copyOutTo(SL_U8("巜画线"), "L线 二二 NULL", overlayListsG.mainLines, destination);
}

SL_EXPORT void 巜画厶(sl::overlay::DrawPolys* destination) {
  // Triangles and quads share the DrawPolys type, so the compiler would not notice if this list
  // and the one in 巜画囗 were exchanged.
  copyOutTo(SL_U8("巜画厶"), "L厶 二二 NULL", overlayListsG.triangles, destination);
}

SL_EXPORT void 巜画囗(sl::overlay::DrawPolys* destination) {
  copyOutTo(SL_U8("巜画囗"), "L囗 二二 NULL", overlayListsG.quads, destination);
}

// The direction is the reverse of the copy-outs above: the caller's list is bound into the overlay
// state.
SL_EXPORT void 巜V段序V2一一绑彡画G(const std::int32_t* count, const sl::overlay::EntryList* source) {
  const char* function = SL_U8("巜V段序V2一一绑彡画G");
  if (!SL_RECORD_GIVEN(count, function, "pi 二二 NULL") || !SL_RECORD_GIVEN(source, function, "VV 二二 NULL")) return;
  // Both pointers are dereferenced after the two tests above. The count comes from the caller and
  // must match the entries the source holds.
  sl::guardedExport(function, [&] { sl::overlay::bindSegmentOrder(overlayListsG.segmentOrder, *count, *source); });
}

// Stores the flag and hands the same value back, so the caller gets what it passed in, not the
// former flag.
SL_EXPORT std::uint8_t 停止仌(std::uint8_t v) {
  overlayListsG.stopFlag = v;
  return v;
}
