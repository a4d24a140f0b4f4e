#include "core/Random.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <sstream>
#include <utility>

namespace core {

Random::Random() : Random(ClockSeed()) {}

Random::Random(std::uint64_t seed) {
  Seed(seed);
}

void Random::Seed(std::uint64_t seed) {
  m_seed = seed;
  m_engine.seed(seed);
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
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << kStateTag << ' ' << m_seed << ' ' << m_engine;
  return out.str();
}

bool Random::RestoreState(std::string_view text) {
  // Only digits, single spaces and the tag: the stream would otherwise skip or accept signs,
  // leading whitespace and the like, and a damaged state must not pass for a good one.
  if (text.substr(0, kStateTag.size() + 1) != std::string(kStateTag) + ' ') return false;
  const std::string_view numbers = text.substr(kStateTag.size() + 1);
  if (numbers.empty() || numbers.front() == ' ' || numbers.back() == ' ') return false;
  for (size_t i = 0; i < numbers.size(); ++i) {
    const char c = numbers[i];
    if (c == ' ' ? numbers[i - 1] == ' ' : (c < '0' || c > '9')) return false;
  }
  // The seed, the engine's words and its position among them; a position past the words or words
  // all zero (which would draw zero for ever) are no state the engine ever had.
  constexpr size_t kWords = std::mt19937_64::state_size;
  if (static_cast<size_t>(std::count(numbers.begin(), numbers.end(), ' ')) != kWords + 1)
    return false;
  const std::string_view words = numbers.substr(numbers.find(' ') + 1);
  const std::string_view position = words.substr(words.rfind(' ') + 1);
  if (position.size() > 3 || std::stoul(std::string(position)) > kWords) return false;
  if (words.substr(0, words.rfind(' ')).find_first_not_of("0 ") == std::string_view::npos)
    return false;
  std::istringstream in{std::string(numbers)};
  in.imbue(std::locale::classic());
  std::uint64_t seed = 0;
  std::mt19937_64 engine;
  in >> seed >> engine;
  if (in.fail()) return false;
  // Nothing may follow the engine's numbers.
  in >> std::ws;
  if (!in.eof()) return false;
  m_seed = seed;
  m_engine = engine;
  return true;
}

std::uint64_t Random::NextBits() {
  return m_engine();
}

std::uint64_t Random::Below(std::uint64_t span) {
  // Reject the top sliver of the 64-bit range that would favour small results.
  const std::uint64_t limit =
      std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % span;
  std::uint64_t bits = 0;
  do {
    bits = m_engine();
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
  return static_cast<double>(m_engine() >> 11) * 0x1.0p-53;
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
  // 24 bits over 2^24 - 1 steps reaches both ends.
  const double unit = static_cast<double>(m_engine() >> 40) / static_cast<double>((1u << 24) - 1);
  const double value = minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * unit;
  return static_cast<float>(value);
}

}  // namespace core
