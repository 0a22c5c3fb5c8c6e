/*
 * Builds a particle system record in zeroed buffers the source owns, so fields it does not set
 * read as zero. The constructor links the settings once; each accepted assign refills the particle
 * and key arrays and points the system at them. Offsets are those of the active build, which must
 * therefore be chosen before construction.
 */
#include "host/strand_source.h"

#include <algorithm>
#include <cstring>

namespace sl::host {
namespace F = fields;

namespace {

// The bytes up to the end of the record's last field in any served build:
// enough for every field a reader may take from it.
std::size_t fieldsEnd(const char* record) {
  std::size_t end = 0;
  for (const FieldInfo& field : kAllFields) {
    if (std::strcmp(field.record, record) != 0) continue;
    for (const std::size_t offset : field.byBuild) {
      if (offset != kAbsent) end = std::max(end, offset + 16);
    }
  }
  return end;
}

// Rounds up to whole words, so 17 bytes take 3; the words also give 8-byte alignment.
std::unique_ptr<std::uint64_t[]> zeroedWords(std::size_t bytes) {
  return std::make_unique<std::uint64_t[]>((bytes + 7) / 8);
}

void resizeZeroed(std::vector<std::uint64_t>& words, std::size_t bytes) {
  words.assign((bytes + 7) / 8, 0);
}

}  // namespace

// Equal neighbours pass as a curve without points. Starting at 0 and never decreasing rules out
// negatives, so the final cast is sound.
bool validCurveOffsets(std::span<const std::int32_t> offsets, std::size_t pointCount) {
  if (offsets.empty() || offsets.front() != 0) return false;
  for (std::size_t i = 1; i < offsets.size(); ++i) {
    if (offsets[i] < offsets[i - 1]) return false;
  }
  return static_cast<std::size_t>(offsets.back()) == pointCount;
}

StrandSource::StrandSource()
    : system_(zeroedWords(fieldsEnd("ParticleSystem"))), settings_(zeroedWords(fieldsEnd("ParticleSettings"))) {
  system().set(F::ParticleSystem::part, reinterpret_cast<addr_t>(settings_.get()));
}

Ref<ParticleSystem> StrandSource::system() const { return Ref<ParticleSystem>(system_.get()); }

bool StrandSource::assign(std::span<const float> positions, std::span<const std::int32_t> offsets) {
  if (positions.size() % 3 != 0 || !validCurveOffsets(offsets, positions.size() / 3)) return false;
  const std::size_t curves = offsets.size() - 1;
  const std::size_t particleSize = recordSize<ParticleData>();
  const std::size_t keySize = recordSize<HairKey>();
  // Both arrays get their full size before any address into them is stored, since resizing may
  // move them. Pointers to earlier particles or keys do not outlast this.
  resizeZeroed(particles_, curves * particleSize);
  resizeZeroed(keys_, positions.size() / 3 * keySize);
  auto* particleBytes = reinterpret_cast<std::byte*>(particles_.data());
  auto* keyBytes = reinterpret_cast<std::byte*>(keys_.data());
  for (std::size_t c = 0; c < curves; ++c) {
    const auto first = static_cast<std::size_t>(offsets[c]);
    // With offsets {0, 2, 5}, curve 1 has first 2 and count 3, so it takes keys 2 to 4 and floats
    // 6 to 14.
    const auto count = static_cast<std::size_t>(offsets[c + 1] - offsets[c]);
    const Ref<ParticleData> particle(particleBytes + c * particleSize);
    particle.set(F::ParticleData::hair, count == 0 ? addr_t{0} : reinterpret_cast<addr_t>(keyBytes + first * keySize));
    particle.set(F::ParticleData::totkey, static_cast<std::int32_t>(count));
    for (std::size_t k = first; k < first + count; ++k) {
      const Ref<HairKey> key(keyBytes + k * keySize);
      std::memcpy(key.ptr(F::HairKey::co), &positions[3 * k], 3 * sizeof(float));
      // The positions are already in world space, so both coordinates get the same values.
      std::memcpy(key.ptr(F::HairKey::world_co), &positions[3 * k], 3 * sizeof(float));
    }
  }
  system().set(F::ParticleSystem::particles, curves == 0 ? addr_t{0} : reinterpret_cast<addr_t>(particles_.data()));
  system().set(F::ParticleSystem::totpart, static_cast<std::int32_t>(curves));
  return true;
}

}  // namespace sl::host
