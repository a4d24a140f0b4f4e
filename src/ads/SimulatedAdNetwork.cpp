/*
 * Answers ad requests without a real network, by queuing callbacks that run once enough time has
 * been stepped. Start, RequestConsentInfo and Load settle their outcome at once and hand it to
 * Later; Step advances the clock and runs what is due, so no request is answered unless Step is
 * called. A filled Load enters an ad in a map under a new id, and showing, hiding and destroying
 * work from that id. An ad can be shown full screen once, while banners share a single strip node.
 */
#include "ads/SimulatedAdNetwork.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <utility>

#include "ads/AdSimulatorPopup.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "shell/LayoutKit.h"

namespace {

// Each format's name and ad unit (settings of the build), indexed by AdFormat.
struct FormatSettings {
  const char* name;
  const char* adUnitId;
};
constexpr FormatSettings kFormats[] = {
    {"AppOpen", "upmerge-sim-app-open"},
    {"Interstitial", "upmerge-sim-interstitial"},
    {"Rewarded", "upmerge-sim-rewarded"},
    {"Banner", "upmerge-sim-banner"},
};

// The mediation list, indexed by StoredFlags::Mediation().
constexpr const char* kMediation[] = {"SimulatedNetwork"};

// Null for a value outside the table. A negative value turns into a huge index in the cast, so the
// one comparison catches it too.
const FormatSettings* SettingsOf(AdFormat format) {
  const auto index = static_cast<size_t>(format);
  return index < std::size(kFormats) ? &kFormats[index] : nullptr;
}

}  // namespace

const char* AdFormatName(AdFormat format) {
  const FormatSettings* settings = SettingsOf(format);
  return settings ? settings->name : "Unknown";
}

const char* AdUnitId(AdFormat format) {
  const FormatSettings* settings = SettingsOf(format);
  return settings ? settings->adUnitId : "";
}

const char* MediationName(int32_t mediation) {
  const auto index = static_cast<size_t>(mediation);
  return mediation >= 0 && index < std::size(kMediation) ? kMediation[index] : "Unknown";
}

namespace {

// The whole text must be a number: "0.5x" fails because strtod stops before the x. Writing the
// range test as a negated "inside" also rejects NaN, which compares false with both bounds. On
// failure out is left alone.
bool ReadNumber(const std::string& text, double low, double high, double& out) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || end != text.c_str() + text.size() || !(value >= low && value <= high))
    return false;
  out = value;
  return true;
}

}  // namespace

bool SimulatedAdSettings::Parse(const std::string& text, std::string& error) {
  // Pairs are read into a copy that replaces the settings only at the end, so in
  // "fill=0.5,latency=-1" the bad latency also discards the fill. Keys that are not named keep
  // their present values.
  SimulatedAdSettings next = *this;
  std::string spaced = text;
  std::replace(spaced.begin(), spaced.end(), ',', ' ');
  std::istringstream pairs(spaced);
  std::string pair;
  while (pairs >> pair) {
    const size_t eq = pair.find('=');
    // Without an "=", eq is npos and the whole pair becomes the key with an empty value. A bare
    // "fill" is then refused by ReadNumber, while a bare "fail" clears all three failures.
    const std::string key = pair.substr(0, eq);
    const std::string value = eq == std::string::npos ? "" : pair.substr(eq + 1);
    if (key == "fill") {
      if (!ReadNumber(value, 0, 1, next.fill)) {
        error = "fill takes a share from 0 to 1, not \"" + value + "\"";
        return false;
      }
    } else if (key == "latency") {
      if (!ReadNumber(value, 0, 3600, next.latency)) {
        error = "latency takes seconds from 0 to 3600, not \"" + value + "\"";
        return false;
      }
    } else if (key == "fail") {
      // Each fail list replaces the one before it: "fail=load,fail=start" leaves only failStart
      // set.
      next.failStart = next.failConsent = next.failLoad = false;
      std::string step;
      std::istringstream steps(value);
      while (std::getline(steps, step, '+')) {
        if (step == "start") {
          next.failStart = true;
        } else if (step == "consent") {
          next.failConsent = true;
        } else if (step == "load") {
          next.failLoad = true;
        } else if (step != "none") {
          error = "fail takes start, consent, load or none (joined by +), not \"" + step + "\"";
          return false;
        }
      }
    } else {
      error = "unknown ad setting \"" + key + "\" (fill, latency, fail)";
      return false;
    }
  }
  *this = next;
  return true;
}

std::string SimulatedAdSettings::ToString() const {
  std::ostringstream out;
  out << "fill=" << fill << ",latency=" << latency << ",fail=";
  std::string fails;
  if (failStart) fails += "start";
  if (failConsent) fails += std::string(fails.empty() ? "" : "+") + "consent";
  if (failLoad) fails += std::string(fails.empty() ? "" : "+") + "load";
  out << (fails.empty() ? "none" : fails);
  return out.str();
}

SimulatedAdNetwork::SimulatedAdNetwork(SimulatedAdSettings settings)
    : m_settings(std::move(settings)) {}

SimulatedAdNetwork::~SimulatedAdNetwork() {
  // The strip hangs under the world's persistent root rather than belonging to this object, so it
  // must be taken down here or it would outlive the network.
  if (engine::Node* banner = m_banner.Get()) banner->Destroy();
}

void SimulatedAdNetwork::Later(std::function<void()> run) {
  // The due time is fixed now: at m_now 3 with a latency of 2 the answer is due at 5, even if
  // SetSettings changes the latency meanwhile.
  m_answers.push_back({m_now + m_settings.latency, std::move(run)});
}

void SimulatedAdNetwork::Step(double dt) {
  m_now += dt;
  // Answers may queue new requests: run the due ones from a copy.
  std::vector<Answer> due;
  // Due answers keep the order in which they were queued. A request made by one of them waits for
  // the next Step, even with a latency of 0.
  for (auto it = m_answers.begin(); it != m_answers.end();) {
    if (it->due <= m_now) {
      due.push_back(std::move(*it));
      it = m_answers.erase(it);
    } else {
      ++it;
    }
  }
  for (Answer& answer : due)
    answer.run();
}

void SimulatedAdNetwork::Start(
    bool personalised, std::function<void(std::optional<std::vector<AdapterStatus>>)> done) {
  m_personalised = personalised;
  // Read at the time of the request, so a settings change while the answer is pending does not
  // alter it.
  const bool fails = m_settings.failStart;
  Later([done = std::move(done), fails, personalised] {
    if (fails) {
      done(std::nullopt);
      return;
    }
    done(std::vector<AdapterStatus>{
        {"SimulatedNetwork", personalised ? "Ready (personalised)" : "Ready (non-personalised)"}});
  });
}

void SimulatedAdNetwork::RequestConsentInfo(std::function<void(const std::string& error)> done) {
  const bool fails = m_settings.failConsent;
  Later([done = std::move(done), fails] { done(fails ? kConsentError : ""); });
}

// Each load adds the fill rate to a credit, and a whole credit buys one ad. With a fill of 0.5 the
// first load reaches 0.5 and misses, the second reaches 1, fills and returns to 0. The small
// tolerance is for rounding: ten additions of 0.1 come to slightly less than 1 and must still
// fill.
bool SimulatedAdNetwork::Fills() {
  m_fillCredit += m_settings.fill;
  if (m_fillCredit + 1e-9 < 1) return false;
  m_fillCredit -= 1;
  return true;
}

void SimulatedAdNetwork::Load(AdFormat format, std::function<void(const AdLoadResult&)> done) {
  AdLoadResult result;
  // A forced failure is tested first, so it does not touch the fill credit.
  if (m_settings.failLoad) {
    result.error = kLoadError;
  } else if (!Fills()) {
    result.error = kNoFill;
  } else {
    // Ids start at 1, which leaves 0 free to mean "no banner ad" in m_bannerAd.
    result.adId = m_nextId++;
    result.response = std::string("SimulatedNetwork ") + AdFormatName(format) + " ad #" +
                      std::to_string(result.adId) + (m_personalised ? "" : " (non-personalised)");
    m_ads[result.adId] = LoadedAd{format, false};
  }
  Later([done = std::move(done), result] { done(result); });
}

bool SimulatedAdNetwork::CanShow(int64_t adId) const {
  auto it = m_ads.find(adId);
  return it != m_ads.end() && !it->second.shown;
}

void SimulatedAdNetwork::Show(int64_t adId, const std::string& placement, AdShowEvents events) {
  auto it = m_ads.find(adId);
  if (it == m_ads.end() || it->second.shown) {
    if (events.failedToOpen) events.failedToOpen("The ad was already shown or destroyed.");
    return;
  }
  // Marked before the popup receives the events, so a callback that asks CanShow already finds
  // this ad spent. The entry stays in the map until Destroy.
  it->second.shown = true;
  if (!AdSimulatorPopup::Open(it->second.format, placement, std::move(events))) return;
}

void SimulatedAdNetwork::SetBannerVisible(int64_t adId, bool visible) {
  if (!visible) {
    // An id of 0 hides the strip whichever ad it belongs to; another id hides it only while that
    // ad owns it, so a replaced banner cannot hide its successor.
    if (engine::Node* banner = m_banner.Get(); banner && (adId == m_bannerAd || adId == 0))
      banner->SetActive(false);
    return;
  }
  if (m_ads.find(adId) == m_ads.end()) return;
  m_bannerAd = adId;
  // The strip is built on first use and again if its node has gone; otherwise a new banner ad
  // takes over the existing one. Its y is -960 + 75 = -885, half the strip's height above -960.
  if (!m_banner.Get()) {
    engine::World& world = engine::World::Current();
    using namespace layout;
    Node* strip = MakeNode(world.PersistentRoot(), "SimulatedBanner", {1080, kBannerHeight},
                           {0, -960 + kBannerHeight / 2});
    AddImage(strip, "mask", kNightBar);
    MakeLabel(strip, "lb_title", "TXT_NO_50141", {300, 60}, {-360, 0}, 34, kGold);
    MakeLabel(strip, "lb_kind", "TXT_NO_50301", {600, 60}, {120, 0}, 34, kNightInk);
    m_banner = strip;
  }
  m_banner->SetActive(true);
}

engine::Node* SimulatedAdNetwork::BannerNode() const {
  engine::Node* banner = m_banner.Get();
  return banner && banner->IsActiveSelf() ? banner : nullptr;
}

void SimulatedAdNetwork::Destroy(int64_t adId) {
  m_ads.erase(adId);
  if (adId == m_bannerAd) {
    // Only hidden, so that the next banner ad can reuse the node.
    if (engine::Node* banner = m_banner.Get()) banner->SetActive(false);
    m_bannerAd = 0;
  }
}
