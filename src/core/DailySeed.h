#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace core {

// The seed of a day's challenge, the same on every machine: the 64-bit FNV-1a hash of the local
// date's ten bytes "YYYY-MM-DD" (offset basis 0xcbf29ce484222325, prime 0x100000001b3), passed
// through the SplitMix64 finaliser so that neighbouring dates give unrelated seeds. nullopt for
// a text that is not exactly such a date of the calendar.
std::optional<std::uint64_t> DailySeed(std::string_view date);

// The two steps on their own, for whoever checks the function against another implementation.
std::uint64_t Fnv1a64(std::string_view bytes);
std::uint64_t SplitMix64Finalize(std::uint64_t value);

}  // namespace core
