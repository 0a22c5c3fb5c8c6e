#include "hair/state/change_flags.h"

#include "diagnostics/report.h"
#include "hair/state/hair_state.h"
#include "hair/state/settings_group.h"

namespace sl::hair {
namespace {

constexpr char kSourceLabel[] = "velmor_strandloom/类hair";

constexpr const char16_t* kFlagNames[] = {
    u"bp毛发数变了", u"bp面点数变了", u"bp毛seg数变了", u"bptwisted",      u"bp更新权",
    u"bp更新mat",    u"bpUV变了",     u"bp换了头皮",     u"bp不同激活毛发",
};

}  // namespace

void bindChangeFlags(ChangeFlags& record, const SettingsGroup& settings, std::uint64_t system) {
  record.system = system;
  for (std::size_t i = 0; i < record.flags.size(); ++i) {
    std::int32_t* value = settings.integer(kFlagNames[i], SL_HERE(SL_U8("Δinit状态发0")));
    // A missing flag stays unbound instead of holding the shared fallback
    // cell, which any write through another missing setting changes: an
    // unbound flag always counts as set.
    record.flags[i] = settings.has(kFlagNames[i]) ? value : nullptr;
  }
}

bool changed(const SystemTable<ChangeFlags>& states, ChangeFlag flag) {
  const ChangeFlags* state = states.current();
  if (state == nullptr) return true;
  const std::int32_t* value = state->flags[static_cast<std::size_t>(flag)];
  return value == nullptr || *value != 0;
}

}  // namespace sl::hair
