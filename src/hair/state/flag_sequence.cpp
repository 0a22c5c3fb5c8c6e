#include "hair/state/flag_sequence.h"

#include "diagnostics/console.h"

namespace sl::hair {

// On an empty sequence lastIndex() is -1, so index 0 already counts as past the end.
std::uint8_t& 卍Bool::operator[](int i) {
  if (i < 0) {
    consolef("★★★卍Bool越界:ξ ＜ 0 ,ξ = %d · name=%s\n", i, name_.c_str());
  } else if (i > lastIndex()) {
    consolef("★★★卍Bool越界:size一 ＜ ξ,ξ = %d  ·isize= %d·size一= %d· name=%s\n", i, size(), lastIndex(),
             name_.c_str());
  } else {
    return flags_[static_cast<std::size_t>(i)];
  }
  // Cleared on every miss, so a value written through an earlier bad index is not read back.
  outside_ = 0;
  return outside_;
}

}  // namespace sl::hair
