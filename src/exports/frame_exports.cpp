// Small frame exports: the add-on's report box, identity, file version and
// the shared section.
#include <string>

#include "diagnostics/report.h"
#include "diagnostics/text.h"
#include "exports/exports.h"
#include "host/records.h"
#include "runtime/export_guard.h"
#include "runtime/shared_section.h"

namespace {
constexpr char kSourceLabel[] = "exports/frame_exports.cpp";
}

SL_EXPORT void REPORT(const char* text, std::int32_t flag) {
  if (!sl::flagSet(flag)) return;
  sl::guardedExport("REPORT", [&] {
    // The add-on's text is UTF-8; the box shows the console code page. It is
    // converted whole, so that a text too long for the box takes the box's
    // own over-long console line rather than the conversions' limit boxes.
    const std::string message = sl::consoleTextOf(text);
    sl::reportBox(message.empty() ? "__" : message.c_str(), "◆", "b", __LINE__, "REPORT", kSourceLabel);
  });
}

SL_EXPORT std::int32_t as_pointer(std::int32_t value) { return value; }

SL_EXPORT std::uint64_t* bl版本(std::uint64_t* slot, std::uint64_t context) {
  namespace F = sl::host::fields;
  const char* function = SL_U8("bl版本");
  if (!SL_RECORD_GIVEN(slot, function, "slot 二二 Ψ0")) return nullptr;
  // The slot holds no numbers until the version is read.
  std::uint64_t* const empty = sl::returnSequence<std::int32_t>(slot, nullptr, 0);
  if (!SL_RECORD_GIVEN(context, function, "C 二二 Ψ0")) return empty;
  return sl::guardedExport(function, empty, [&] {
    const sl::host::Ref<sl::host::Main> main(sl::host::Ref<sl::host::bContext>(context).get(F::bContext::data_main));
    if (!SL_RECORD_GIVEN(main.addr(), function, "bmain 二二 Ψ0")) return empty;
    const std::int32_t version[2] = {main.get(F::Main::versionfile), main.get(F::Main::subversionfile)};
    return sl::returnSequence(slot, version, 2);
  });
}

SL_EXPORT std::int32_t iGetData() { return sl::printSharedData(); }
