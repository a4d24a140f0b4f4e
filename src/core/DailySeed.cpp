#include "core/DailySeed.h"

#include "core/Date.h"

namespace core {

std::uint64_t Fnv1a64(std::string_view bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char byte : bytes) {
    hash ^= byte;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

std::uint64_t SplitMix64Finalize(std::uint64_t value) {
  value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ull;
  value = (value ^ (value >> 27)) * 0x94d049bb133111ebull;
  return value ^ (value >> 31);
}

std::optional<std::uint64_t> DailySeed(std::string_view date) {
  // Only the one spelling: "2027-1-4" would otherwise be another day's deal for the same day.
  if (!LocalDateTime::ParseDate(date)) return std::nullopt;
  return SplitMix64Finalize(Fnv1a64(date));
}

}  // namespace core
