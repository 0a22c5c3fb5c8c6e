/*
 * Passes a folder or web address to the system shell with the "open" verb and judges success by
 * the number returned. openFolder hands that number to its caller; openWebPage returns nothing and
 * only reports failure.
 */
#include "desktop/shell_open.h"

#include "diagnostics/console.h"
#include "diagnostics/report.h"
#include "platform/desktop.h"

namespace sl::desktop {
namespace {

constexpr char kSourceLabel[] = "desktop/shell_open.cpp";
// The limit itself is still an error: 32 fails, 33 succeeds.
constexpr std::intptr_t kLastShellError = 32;

}  // namespace

std::intptr_t openFolder(const char* path) {
  consolef(" s文件夹路径__= %s \n", path);
  const std::intptr_t result = platform::shellOpen("open", path, platform::ShowCommand::show);
  if (result <= kLastShellError) consolef("★ 打开文件夹失败:%s,%d\n", path, static_cast<int>(result));
  return result;
}

void openWebPage(const char* address) {
  const std::intptr_t result = platform::shellOpen("open", address, platform::ShowCommand::showNormal);
  if (result > kLastShellError) return;
  consolef("★ 打开网页失败:%s,%d\n", address, static_cast<int>(result));
  SL_REPORT(SL_U8("开1网页"), "__", "◆", "hRslt > (HINSTANCE)HINSTANCE_ERROR");
}

}  // namespace sl::desktop
