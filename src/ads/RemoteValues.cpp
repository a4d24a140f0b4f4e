/*
 * Holds the table of remote keys and the pass that turns their texts into typed values. BuildKeys
 * describes each key once, with its name, default, text form, target and minimum, and Keys keeps
 * that table for the whole run. Apply walks it, asks the reader for each text, parses it by form
 * with Fields, Integer, Truncated and Boolean, and writes through member pointers or, for
 * placements, into the state_IAd and counter_IAd arrays. A value is written only after the fields
 * it needs have passed, so a bad text changes nothing.
 */
#include "ads/RemoteValues.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <deque>
#include <limits>

#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/ServiceToken.h"
#include "engine/World.h"
#include "progress/StoredKeys.h"

namespace {

using Form = RemoteValues::Form;

// Placements that are on before any remote value says otherwise.
bool InitiallyOn(int placement) {
  // No placement key has a registered default, so these starting switches hold until an activated
  // set brings the key.
  const auto ad = static_cast<InterstitialAds>(placement);
  return ad == InterstitialAds::SplashToHome || ad == InterstitialAds::PauseToHome ||
         ad == InterstitialAds::NewHighestPopup;
}

// The registered default of a number key: the value it has before any remote pass.
std::string_view DefaultText(int32_t value) {
  // Key holds only a string_view, so the text needs an owner that lasts. A deque does not move its
  // elements on push_back, whereas a vector could, which would leave earlier views dangling.
  static std::deque<std::string> texts;
  texts.push_back(std::to_string(value));
  return texts.back();
}

std::vector<RemoteValues::Key> BuildKeys() {
  using K = RemoteValues::Key;
  // Rows follow the order of Key's fields: -1 means the key is no placement, and a number at the
  // end is the minimum, so "1" for StartEliminationFrom is refused while "2" is taken.
  std::vector<K> keys = {
      {"Ad_AllAds", "1", Form::Boolean, -1, &RemoteValues::state_AllAds},
      {"Ad_AppOpen", "1", Form::SwitchFrequency, -1, &RemoteValues::state_AppOpenAd,
       &RemoteValues::counter_AppOpenAd},
      {"Ad_BannerAds", "1_1_1", Form::Boolean, -1, &RemoteValues::state_BannerAds},
      {"Ad_RewardedAds", "1", Form::Boolean, -1, &RemoteValues::state_RewardedAds},
      {"StartEliminationFrom", DefaultText(RemoteSettings::kStartEliminationFrom), Form::Number, -1,
       nullptr, &RemoteValues::startEliminationFrom, 2},
      {"ShowRateUs", "1_3", Form::SwitchFrequency, -1, &RemoteValues::state_ShowRateUs,
       &RemoteValues::counter_RateUs},
      {"NoInternet", "0", Form::Boolean, -1, &RemoteValues::state_NoInternet},
      {"RewardAmount", DefaultText(RemoteSettings::kFreeGemsReward), Form::Number, -1, nullptr,
       &RemoteValues::rewardAmount, 0},
      {"PowerUpPrices", "300_200_200", Form::Triple},
  };
  // The placements' keys are their names: one table (InterstitialPlacements) says them.
  static std::deque<std::string> names;
  const auto placementKey = [](int placement, Form form) {
    names.push_back(std::string("IAd_") + PlacementName(static_cast<InterstitialAds>(placement)));
    return K{names.back(), std::nullopt, form, placement};
  };
  keys.push_back(placementKey(static_cast<int>(InterstitialAds::SplashToHome), Form::Boolean));
  for (int p = static_cast<int>(InterstitialAds::HomeToSettings);
       p <= static_cast<int>(InterstitialAds::GameOverToHome); ++p) {
    keys.push_back(placementKey(p, Form::SwitchFrequency));
  }
  // PlacementName gives "NewBlockCreated" for this value, so the key is "IAd_NewBlockCreated".
  keys.push_back(
      placementKey(static_cast<int>(InterstitialAds::NewHighestPopup), Form::SwitchOnly));
  keys.push_back({"IAd_AdBreak", std::nullopt, Form::SwitchSeconds, -1,
                  &RemoteValues::state_IAd_AdBreak, &RemoteValues::adBreakTimer, 1});
  keys.push_back({"IAd_GapAfterRewarded", "30", Form::Number, -1, nullptr,
                  &RemoteValues::interstitialGapAfterRewarded, 0});
  return keys;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

// Empty fields are kept: "1__3" gives "1", "" and "3", and an empty text gives one empty field.
// The callers rely on this when they take the first field unchecked. The views point into text,
// which must outlive them.
std::vector<std::string_view> Fields(std::string_view text) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (true) {
    const size_t end = text.find('_', start);
    fields.push_back(Trim(text.substr(start, end == std::string_view::npos ? end : end - start)));
    if (end == std::string_view::npos) return fields;
    start = end + 1;
  }
}

std::optional<int32_t> Integer(std::string_view field) {
  field = Trim(field);
  if (!field.empty() && field.front() == '+') field.remove_prefix(1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  // from_chars stops at the first character it cannot use, so comparing end refuses "12x" and
  // "3.0" as a whole; a number beyond int32 sets error.
  if (field.empty() || error != std::errc() || end != field.data() + field.size()) return {};
  return value;
}

// A decimal number truncated toward zero, when it fits an int32.
std::optional<int32_t> Truncated(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  // The fixed format takes no exponent, so "1e3" stops at the e and is refused.
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return {};
  const double whole = std::trunc(value);
  // Checked while still a double, because casting a value outside int32 is undefined. from_chars
  // also accepts "inf" and "nan", which end here.
  if (!std::isfinite(whole) || whole < std::numeric_limits<int32_t>::min() ||
      whole > std::numeric_limits<int32_t>::max()) {
    return {};
  }
  return static_cast<int32_t>(whole);
}

// An empty text means off, while nullopt means the text is no switch at all: "2" is in neither
// list and has no further field, so it is refused.
std::optional<bool> Boolean(std::string_view text) {
  std::string lower(Trim(text));
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* yes : {"1", "true", "t", "yes", "y", "on"})
    if (lower == yes) return true;
  for (const char* no : {"0", "false", "f", "no", "n", "off", ""})
    if (lower == no) return false;
  // A switch with more fields ("1_1_1"): its first field says on or off.
  if (lower.find('_') != std::string::npos) {
    // "1_1_1" has first field 1 and is on; "2_1" is off; "on_1" is refused, as the first field
    // must be an integer here.
    if (const auto first = Integer(Fields(lower).front())) return *first == 1;
  }
  return {};
}

const char* FormName(Form form) {
  switch (form) {
    case Form::Boolean:
      return "a switch";
    case Form::Number:
      return "a number";
    case Form::SwitchFrequency:
      return "a switch with a frequency (S_N)";
    case Form::Triple:
      return "three numbers (A_B_C)";
    case Form::SwitchOnly:
      return "a switch (S)";
    case Form::SwitchSeconds:
      return "a switch with seconds (S_T)";
  }
  return "a value";
}

// The world's set and its registration, which ends with it.
struct RegisteredRemoteValues {
  RemoteValues values;
  // Declared after values, so it is destroyed first and the registration ends while the values
  // still exist.
  engine::ServiceToken<RemoteSettings> token{values};
};

}  // namespace

RemoteValues& RemoteValues::Get() {
  return engine::World::Current().Instance<RegisteredRemoteValues>().values;
}

bool RemoteValues::EverApplied() const {
  return engine::World::Current().Prefs().GetInt(StoredKeys::RemoteConfigApplied, 0) == 1;
}

RemoteValues::RemoteValues() {
  for (int i = 0; i < kPlacementCount; ++i) {
    state_IAd[static_cast<size_t>(i)] = InitiallyOn(i);
    counter_IAd[static_cast<size_t>(i)] = 1;
  }
}

std::span<const RemoteValues::Key> RemoteValues::Keys() {
  static const std::vector<Key> keys = BuildKeys();
  return keys;
}

const RemoteValues::Key* RemoteValues::FindKey(std::string_view name) {
  for (const Key& key : Keys())
    if (key.name == name) return &key;
  return nullptr;
}

RemoteValues::ApplyReport RemoteValues::Apply(const Reader& read) {
  ApplyReport report;
  for (const Key& key : Keys()) {
    const std::optional<std::string> text = read(key.name);
    if (!text) continue;
    // Either pointer can be null, as number is for a plain Boolean key. Each form below writes
    // only through the pointers its rows in BuildKeys supply, so a new row must fill in the ones
    // its form uses.
    bool* flag = key.placement >= 0 ? &state_IAd[static_cast<size_t>(key.placement)]
                 : key.flag         ? &(this->*key.flag)
                                    : nullptr;
    int32_t* number = key.placement >= 0 ? &counter_IAd[static_cast<size_t>(key.placement)]
                      : key.number       ? &(this->*key.number)
                                         : nullptr;
    const std::vector<std::string_view> fields = Fields(*text);
    bool fits = false;
    bool belowMinimum = false;
    switch (key.form) {
      case Form::Boolean:
        if (const auto on = Boolean(*text)) {
          *flag = *on;
          fits = true;
        }
        break;
      case Form::Number:
        // "2.9" is taken as 2, and the minimum is compared after truncation.
        if (const auto value = Truncated(*text); value && *value >= key.minimum) {
          *number = *value;
          fits = true;
        } else {
          belowMinimum = value.has_value();
        }
        break;
      case Form::SwitchFrequency:
      case Form::SwitchSeconds: {
        const auto on = Integer(fields[0]);
        std::optional<int32_t> second =
            fields.size() > 1 ? Integer(fields[1]) : std::optional<int32_t>();
        // A frequency of 0 or below means every time, as 1 does.
        if (second && key.form == Form::SwitchFrequency && *second < 1) second = 1;
        // Both fields are checked before either is stored, so "1_x" leaves the switch untouched
        // too. For IAd_AdBreak, with minimum 1, "1_0" is below the minimum; for a frequency key
        // the 0 has already become 1.
        if (!on || (fields.size() > 1 && (!second || *second < key.minimum))) {
          belowMinimum = on && second;
          break;
        }
        *flag = *on == 1;
        // A bare switch: frequency 1; the seconds of an ad break keep their value.
        if (second) {
          *number = *second;
        } else if (key.form == Form::SwitchFrequency) {
          *number = 1;
        }
        fits = true;
        break;
      }
      case Form::Triple: {
        // Filled aside, so a bad third price cannot leave the first two changed: "300_200" and
        // "300_200_-5" both keep the old prices.
        std::array<int32_t, 3> prices{};
        fits = fields.size() == 3;
        for (size_t i = 0; fits && i < 3; ++i) {
          const auto price = Integer(fields[i]);
          fits = price && *price >= 0;
          if (fits) prices[i] = *price;
        }
        if (fits) powerUpPrices = prices;
        break;
      }
      case Form::SwitchOnly:
        // Later fields are ignored, so "1_5" still gives frequency 1.
        if (const auto on = Integer(fields[0])) {
          *flag = *on == 1;
          *number = 1;
          fits = true;
        }
        break;
    }
    if (fits) {
      report.applied.emplace_back(key.name);
    } else {
      report.bad.emplace_back(key.name);
      const std::string problem =
          belowMinimum ? "is below the lowest value it takes, " + std::to_string(key.minimum)
                       : std::string("is not ") + FormName(key.form);
      engine::Log::Warning("Remote value " + std::string(key.name) + " = " +
                           engine::Log::Quote(*text) + " " + problem +
                           "; it keeps its previous value");
    }
  }
  return report;
}
