#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/Date.h"
#include "progress/DesignData.h"

// The daily gift's rule and its record in the store: the next entry of the gift sequence
// ("LastRewardIndex"), the moment of the last claim ("LastRewardTime", round-trip form) and the
// interval between gifts ("LocalData_DailyGiftInterval", a day unless set). The interval is
// measured between instants (UTC ticks of the world's wall clock), so neither a change of time
// zone nor a long absence moves it. A claim pays the entry's gems and records itself in one
// store transaction: a run stopped at any moment has both or neither. A claim may be doubled
// once, until the doubling window closes. The gift panel owns one; tests make their own.
class DailyGift {
 public:
  static constexpr int32_t kDefaultIntervalSeconds = 86400;
  static constexpr int32_t kGemType = 0;

  // What one claim paid.
  struct Claim {
    int32_t index = 0;  // entry of the sequence that was paid
    DailyGiftRow row;
    int32_t gems = 0;  // 0 for an entry that is not gems
  };

  // Whether a gift may be claimed now: none was ever claimed, the stored time is unreadable, or
  // the interval has passed since the last claim.
  bool IsAvailable();
  // Time left until the next gift; zero when available, never more than the interval (a claim
  // after the clock's present, as when the clock was set back, is rewritten as now).
  core::TimeSpan Remaining();
  int32_t IntervalSeconds() const;

  // The entry the next claim pays (0 when the stored index is past the sequence), and its row;
  // nullptr when the sequence is empty.
  int32_t NextIndex() const;
  const DailyGiftRow* NextGift() const;

  // Pays the next entry and records the claim; nullopt (nothing paid) when no gift is available
  // or the sequence is empty. playGemFly: the gems fly to the balance on the home screen.
  std::optional<Claim> ClaimGift(bool playGemFly = false);

  // Whether the last claim of this object may still be doubled.
  bool CanDouble() const { return m_doublableGems > 0; }
  // Pays the last claim's gems once more; returns them, 0 when there is nothing to double.
  int32_t PayDouble(bool playGemFly = false);
  // The doubling window has closed: the claim can no longer be doubled.
  void CloseDoubling() { m_doublableGems = 0; }

  // Hours (all of them, past 24 too), minutes and seconds of a time left, rounded up to the
  // second: "03:04:05", "27:03:10".
  static std::string FormatCountdown(core::TimeSpan remaining);
  // The day label of the home screen's gift button: "1" for index 0 and 1, else the index.
  static std::string DayLabel(int32_t index);

 private:
  // The stored claim moment; nullopt when none. An unreadable one is logged and rewritten as a
  // moment one interval ago, so the gift is available and the key reads again.
  std::optional<core::LocalDateTime> LastClaim();

  int32_t m_doublableGems = 0;
};
