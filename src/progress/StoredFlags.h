#pragma once

#include <cstdint>
#include <string>

#include "progress/GameTypes.h"

// Typed accessors over shared stored values, plus the few process-wide flags of the ad layer.
// Every accessor reads or writes the world's preference store on each use; the flags live with
// the world so that a fresh world starts from their initial values.
class StoredFlags {
 public:
  static constexpr const char* LowestNumber = "LowestNumber";

  // Gems paid by the new-block notice (default 30).
  static int32_t NewBlockCreatedReward();
  static void NewBlockCreatedReward(int32_t value);

  // Gem price of doubling the highest block (default 150).
  static int32_t DoubleHighestBlockPrice();
  static void DoubleHighestBlockPrice(int32_t value);

  // New highest blocks in a row that removed the lowest number from play (default 0).
  static int32_t EliminationCount();
  static void EliminationCount(int32_t value);

  // Double-it offers made since the last new highest block (default 0).
  static int32_t DoublingCount();
  static void DoublingCount(int32_t value);

  // Highest block shown on the home screen, large-number text (default "2").
  static std::string HighestNumberInMap();
  static void HighestNumberInMap(const std::string& value);

  // Lowest number the queue generates, large-number text (default "2").
  static std::string LowestGeneratedNumber();
  static void LowestGeneratedNumber(const std::string& value);

  // The rating button was used (default false).
  static bool IsRateUsClicked();
  static void IsRateUsClicked(bool value);

  // A flag is the stored integer 1 (true) or anything else (false).
  static bool GetBool(const std::string& name, bool defaultValue);
  static bool SetBool(const std::string& name, bool value);  // false when the store failed

  // Process-wide ad state: a full-screen ad or prompt is showing, the ad network in use
  // (index of the ad layer's mediation list, 0 = its first).
  static bool& ShowingFullScreenContent();
  static int32_t& Mediation();
};
