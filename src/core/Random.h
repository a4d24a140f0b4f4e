#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>

namespace core {

// A seedable source of uniform random numbers. Whoever draws numbers owns one (the engine's world
// keeps the game's shared source); a fixed seed replays the same sequence on every platform, which
// the headless simulation and the tests rely on. The default seed comes from the clock. Its whole
// state can be kept as text, so that a saved game goes on with the numbers it would have drawn.
class Random {
 public:
  Random();
  explicit Random(std::uint64_t seed);

  void Seed(std::uint64_t seed);
  std::uint64_t GetSeed() const { return m_seed; }

  // A uniform integer in [minInclusive, maxExclusive); an empty range yields minInclusive.
  int Range(int minInclusive, int maxExclusive);
  // A uniform float in [minInclusive, maxInclusive]; reversed bounds are swapped.
  float Range(float minInclusive, float maxInclusive);
  // A uniform double in [0, 1).
  double NextDouble();
  // The raw 64 random bits.
  std::uint64_t NextBits();

  static std::uint64_t ClockSeed();

  // Restoring replays the draws, so the count is kept small: once a source has made this many
  // draws since its seed, its next draw first seeds it afresh from its own output, and the count
  // starts again. Restoring then costs a few milliseconds at most, and a larger count is refused.
  static constexpr std::uint64_t kMostRestoredDraws = 1u << 20;

  // The seed and the number of raw draws made since: "mt64 SEED DRAWS". Short, as it is stored
  // with every move of a saved game; a seed taken from the source's own output reads the same.
  std::string SaveState() const;
  // Takes a text made by SaveState; false (the source unchanged) for anything else.
  bool RestoreState(std::string_view text);

 private:
  // Unbiased draw in [0, span) for span >= 1, independent of the standard library's distributions
  // so that a seed gives the same numbers with every compiler.
  std::uint64_t Below(std::uint64_t span);

  // Every raw draw goes through here, so the count of draws is the state.
  std::uint64_t Draw();

  std::mt19937_64 m_engine;
  std::uint64_t m_seed = 0;
  std::uint64_t m_draws = 0;
};

}  // namespace core
