/*
 * Carries the load, show and reload cycle that the full-screen formats share. LoadAd fills m_ad,
 * ShowLoaded hands it to the network with callbacks that log, report impressions and revenue to
 * the analytics and then call the format's own handlers. When the ad closes or fails to open, the
 * next load begins. Formats add their rules through OnAdLoaded and StillValid.
 */
#include "ads/FullScreenAdController.h"

#include <string>
#include <utility>

#include "ads/Analytics.h"
#include "core/Placeholders.h"
#include "engine/Log.h"

namespace {

std::string Paid(const char* pattern, int64_t valueMicros, const std::string& currency) {
  // The amount stays in millionths of the currency unit: 1500000 and "EUR" give "App open ad paid
  // 1500000 EUR."
  return core::FillPlaceholders(pattern, {std::to_string(valueMicros), currency});
}

}  // namespace

FullScreenAdController::FullScreenAdController(AdFormat format, const FullScreenAdTexts& texts)
    : m_format(format), m_texts(texts) {}

void FullScreenAdController::Log(const char* line, const std::string& detail) const {
  if (line) engine::Log::Info(std::string(line) + detail);
}

bool FullScreenAdController::HasShowableAd() const {
  // StillValid comes last, so a format is asked about its expiry only when an ad is there.
  return m_network && m_ad != 0 && m_network->CanShow(m_ad) && StillValid();
}

void FullScreenAdController::DestroyAd() {
  if (m_ad == 0) return;
  Log(m_texts.destroying);
  if (m_network) m_network->Destroy(m_ad);
  m_ad = 0;
}

void FullScreenAdController::LoadAd() {
  // A showable ad is kept. One that is spent or expired fails the check and is destroyed below
  // before its replacement is requested.
  if (!m_network || HasShowableAd() || m_loading) return;
  DestroyAd();
  Log(m_texts.loading);
  m_loading = true;
  const int64_t request = ++m_loadRequest;
  m_network->Load(m_format, [this, request](const AdLoadResult& result) {
    // A reply to an older request returns before it touches m_loading or m_ad, which belong to the
    // newest one.
    if (request != m_loadRequest) return;
    m_loading = false;
    if (!result.error.empty()) {
      Log(m_texts.loadFailed, result.error);
      return;
    }
    if (result.adId == 0) {
      Log(m_texts.unexpected);
      return;
    }
    Log(m_texts.loaded, result.response);
    m_ad = result.adId;
    // Called with m_ad already set; the app-open format starts its expiry time here.
    OnAdLoaded();
  });
}

// Needs an attached network and a loaded ad, so HasShowableAd is checked first, as
// AppOpenAdController::ShowAd does. The handlers in extra are optional except that rewardGranted
// is passed on as it is, without a log line.
void FullScreenAdController::ShowLoaded(const std::string& placement, AdShowEvents extra) {
  AdShowEvents events;
  const FullScreenAdTexts& texts = m_texts;
  events.opened = [this, next = extra.opened] {
    Log(m_texts.opened);
    if (next) next();
  };
  // Every full-screen format hands its impression and its revenue to the game service.
  events.impression = [this, next = extra.impression] {
    Log(m_texts.impression);
    Analytics::GetInstance().AdImpression(m_format);
    if (next) next();
  };
  events.paid = [this, &texts, next = extra.paid](int64_t value, const std::string& currency) {
    engine::Log::Info(Paid(texts.paid, value, currency));
    Analytics::GetInstance().AdPaid(m_format, value, currency);
    if (next) next(value, currency);
  };
  events.clicked = [this, next = extra.clicked] {
    Log(m_texts.clicked);
    if (next) next();
  };
  events.rewardGranted = std::move(extra.rewardGranted);
  // The format's handler runs before LoadAd, so it is done with this ad when the load destroys it.
  events.closed = [this, next = extra.closed] {
    Log(m_texts.closed);
    if (next) next();
    LoadAd();
  };
  // Loads again here as well, since an ad that failed to open may never report closed.
  events.failedToOpen = [this, next = extra.failedToOpen](const std::string& error) {
    Log(m_texts.failedToOpen, error);
    if (next) next(error);
    LoadAd();
  };
  // The shown ad stays until the next load destroys it, as a spent one.
  m_network->Show(m_ad, placement, std::move(events));
}
