#include "core/Random.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <limits>
#include <string>
#include <utility>

namespace core {

Random::Random() : Random(ClockSeed()) {}

Random::Random(std::uint64_t seed) {
  Seed(seed);
}

void Random::Seed(std::uint64_t seed) {
  m_seed = seed;
  m_engine.seed(seed);
  m_draws = 0;
}

std::uint64_t Random::ClockSeed() {
  // Mix the two clocks so that two sources created in the same tick still differ.
  static std::atomic<std::uint64_t> counter{0};
  auto wall =
      static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  auto steady =
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::uint64_t x = wall ^ (steady << 21) ^ (++counter * 0x9E3779B97F4A7C15ull);
  // splitmix64 finaliser spreads nearby clock values over the whole seed space.
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  return x;
}

namespace {
constexpr std::string_view kStateTag = "mt64";
}  // namespace

std::string Random::SaveState() const {
  return std::string(kStateTag) + ' ' + std::to_string(m_seed) + ' ' + std::to_string(m_draws);
}

bool Random::RestoreState(std::string_view text) {
  // Exactly the tag, the seed and the count of draws, single spaces between: the text must not
  // pass for a state when damaged.
  if (text.substr(0, kStateTag.size() + 1) != std::string(kStateTag) + ' ') return false;
  const std::string_view numbers = text.substr(kStateTag.size() + 1);
  const size_t space = numbers.find(' ');
  if (space == std::string_view::npos) return false;
  std::uint64_t seed = 0;
  std::uint64_t draws = 0;
  auto read = [](std::string_view digits, std::uint64_t& out) {
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
      return false;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), out);
    return error == std::errc() && end == digits.data() + digits.size();
  };
  if (!read(numbers.substr(0, space), seed) || !read(numbers.substr(space + 1), draws))
    return false;
  if (draws > kMostRestoredDraws) return false;
  m_seed = seed;
  m_engine.seed(seed);
  m_engine.discard(draws);
  m_draws = draws;
  return true;
}

std::uint64_t Random::Draw() {
  if (m_draws >= kMostRestoredDraws) {
    m_seed = m_engine();
    m_engine.seed(m_seed);
    m_draws = 0;
  }
  ++m_draws;
  return m_engine();
}

std::uint64_t Random::NextBits() {
  return Draw();
}

std::uint64_t Random::Below(std::uint64_t span) {
  // Reject the top sliver of the 64-bit range that would favour small results.
  const std::uint64_t limit =
      std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % span;
  std::uint64_t bits = 0;
  do {
    bits = Draw();
  } while (bits >= limit);
  return bits % span;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                               static_cast<std::int64_t>(minInclusive));
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                          static_cast<std::int64_t>(Below(span)));
}

double Random::NextDouble() {
  // 53 random bits fill a double's mantissa exactly.
  return static_cast<double>(Draw() >> 11) * 0x1.0p-53;
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
  // 24 bits over 2^24 - 1 steps reaches both ends.
  const double unit = static_cast<double>(Draw() >> 40) / static_cast<double>((1u << 24) - 1);
  const double value = minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * unit;
  return static_cast<float>(value);
}

}  // namespace core
