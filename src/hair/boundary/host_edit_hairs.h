// A particle system's edit data (particle edit mode) read and marked by the
// active build's layouts: the hair keys' world positions, the edit keys'
// selection, the first hair key's edit flag and the edit point's tag.
#pragma once

#include <optional>
#include <vector>

#include "hair/selection/select_close.h"
#include "host/records.h"

namespace sl::hair {

class HostEditHairs final : public EditHairs {
 public:
  // The system's edit data; none for a null system or one without edit data
  // (only particle edit mode gives it), each reported under function.
  static std::optional<HostEditHairs> open(host::Ref<host::ParticleSystem> system, const char* function);

  std::uint64_t key() const override { return system_.addr(); }
  int declaredCount() const override;
  int count() const override { return static_cast<int>(hairs_.size()); }
  int keyCount(int hair) const override { return hairs_[static_cast<std::size_t>(hair)].count; }
  float3 keyPosition(int hair, int k) const override;
  void selectKey(int hair, int k, bool on) const override;
  void markFirstKey(int hair, bool on) const override;
  void tagHair(int hair) const override;

 private:
  // One particle's hair keys and their edit records; a particle without hair
  // keys or edit keys counts as having no keys.
  struct Hair {
    host::Ref<host::HairKey> keys;
    host::Ref<host::PTCacheEditPoint> point;
    host::Ref<host::PTCacheEditKey> editKeys;
    int count = 0;
  };
  explicit HostEditHairs(host::Ref<host::ParticleSystem> system);

  host::Ref<host::ParticleSystem> system_;
  std::vector<Hair> hairs_;
};

}  // namespace sl::hair
