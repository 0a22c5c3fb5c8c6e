#include "runtime/shared_section.h"

#include "diagnostics/console.h"

// The section holds the count (-1) and a null address. On Windows it is
// marked shared and read-only ("drs"): every process sees the same bytes and
// none can write them. Elsewhere it is an ordinary read-only section.
#if defined(_WIN32)
#define SL_SHARED_SECTION_FLAGS "\"drs\""
#else
#define SL_SHARED_SECTION_FLAGS "\"a\",@progbits"
#endif

asm(".section ZOZA_sha," SL_SHARED_SECTION_FLAGS "\n"
    ".balign 16\n"
    "strandloom_shared_data:\n"
    ".long -1\n"
    ".long 0\n"
    ".quad 0\n"
    ".text\n");

// Read through volatile so that the compiler never folds the initial bytes.
extern "C" const volatile sl::SharedData strandloom_shared_data;

namespace sl {

std::int32_t printSharedData() {
  const std::int32_t count = strandloom_shared_data.count;
  const std::int32_t* values = strandloom_shared_data.values;
  for (std::int32_t i = 0; i < count && values != nullptr; ++i) consolef("= %d·", values[i]);
  return count;
}

}  // namespace sl
