#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "ads/RemoteDocument.h"
#include "core/Event.h"
#include "engine/Component.h"

// How long an http(s) fetch may take.
struct RemoteFetchSettings {
  long connectTimeoutMs = 5000;
  long timeoutMs = 10000;
};

// The remote configuration's run: registers the defaults, applies the active set (the one
// activated last, kept in the store) at once, fetches a fresh document on a worker thread (an
// http(s) address through libcurl with a timeout, or a file for offline play and tests), and
// back on the main thread activates it, stores it for the next start and runs the apply pass
// again. No frame waits: Update only looks whether the worker has finished. One per world on a
// persistent node (GetInstance makes it); the world's RemoteValues are what it applies.
class RemoteConfig : public engine::Component {
 public:
  using Settings = RemoteFetchSettings;
  // What the fetch's worker hands back.
  struct Job;
  enum class FetchStatus { None, Pending, Success, Failed, Throttled, Canceled };

  static RemoteConfig* GetInstance();

  void Awake() override;
  void Update(float dt) override;
  void OnDestroy() override;

  // Registers the defaults, applies the active set and starts the fetch from source: an http(s)
  // address or a file; empty: the address stored in RemoteConfig_Address, if any. Once.
  void Begin(const std::string& source, RemoteFetchSettings settings = RemoteFetchSettings());
  // Starts a fetch from the source Begin was given (nothing while one is in flight).
  void Fetch();
  bool FetchInFlight() const { return m_job != nullptr; }
  // Waits up to timeout for the fetch in flight and handles its result now; for the headless
  // commands, which start like the game but have no frames to wait through. True when handled.
  bool FinishFetch(std::chrono::milliseconds timeout);

  // The active text of a remote key: the activated set's, else the registered default.
  std::optional<std::string> ActiveText(std::string_view key) const;
  const RemoteDocument::Values& ActiveSet() const { return m_active; }
  // A remote value was applied in this run or an earlier one.
  bool EverApplied() const;

  FetchStatus LastFetchStatus() const { return m_lastStatus; }
  // The defaults are registered.
  bool isRemoteChecked = false;
  // A fetched set was activated in this run: the analytics of the first service may send.
  bool isAnalyticsInitialized = false;
  // Raised on the main thread after every apply pass.
  core::Event<> applied;

 private:
  void RunApplyPass();
  void HandleFinished();
  void Activate(const std::string& body);
  void StopJob();

  std::string m_source;
  Settings m_settings;
  bool m_begun = false;
  RemoteDocument::Values m_active;
  FetchStatus m_lastStatus = FetchStatus::None;
  std::shared_ptr<Job> m_job;
  std::thread m_thread;
};
