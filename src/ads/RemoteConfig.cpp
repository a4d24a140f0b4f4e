/*
 * Brings remote texts into the game: the stored set is applied first, then a fetched document, if
 * it parses, replaces that set, is stored and is applied again. Begin calls Fetch, which puts a
 * Job in m_job; Update or FinishFetch sees the job done and passes it to HandleFinished, which
 * calls Activate for a fetched body. The worker touches only its Job and its own copies, while the
 * members belong to the main thread. Both passes go through RunApplyPass, where ActiveText
 * supplies the text of each key.
 */
#include "ads/RemoteConfig.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "ads/HttpTransfer.h"
#include "ads/RemoteValues.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/StoredKeys.h"

// What the worker hands back: written by the worker before `done` is set, read by the main
// thread after it sees `done`.
struct RemoteConfig::Job {
  std::atomic<bool> stop{false};
  std::atomic<bool> done{false};
  bool fetched = false;  // a document came
  bool throttled = false;
  long retryAfterSeconds = -1;
  std::string body;
  std::string error;
};

namespace {

// A scheme other than http(s) is refused rather than read as a file name.
bool HasOtherScheme(const std::string& source) {
  const size_t colon = source.find("://");
  return colon != std::string::npos && !IsHttpAddress(source);
}

void ReadFile(const std::string& path, RemoteConfig::Job& job) {
  std::error_code ec;
  const std::filesystem::path file(path);
  // The overloads that take an error_code are used because an exception leaving the worker's
  // function would end the process.
  if (!std::filesystem::is_regular_file(file, ec)) {
    job.error = "not a file that can be read";
    return;
  }
  const auto size = std::filesystem::file_size(file, ec);
  if (ec || size > RemoteDocument::kMaxBytes) {
    job.error =
        ec ? ec.message()
           : "the file is larger than " + std::to_string(RemoteDocument::kMaxBytes) + " bytes";
    return;
  }
  std::ifstream in(file, std::ios::binary);
  std::string body(static_cast<size_t>(size), '\0');
  // A file that shrank since it was measured gives a short read, which fails here, so no partial
  // body reaches the job. An empty file passes and is left for Parse to refuse.
  if (!in.read(body.data(), static_cast<std::streamsize>(body.size()))) {
    job.error = "the file cannot be read";
    return;
  }
  job.body = std::move(body);
  job.fetched = true;
}

void FetchHttp(const std::string& url, const RemoteConfig::Settings& settings,
               RemoteConfig::Job& job) {
  HttpRequest request;
  request.url = url;
  request.connectTimeoutMs = settings.connectTimeoutMs;
  request.timeoutMs = settings.timeoutMs;
  request.maxBodyBytes = RemoteDocument::kMaxBytes;
  request.headers = {"Accept: application/json"};
  HttpResponse response = PerformHttp(request, &job.stop);
  if (response.Ok()) {
    job.body = std::move(response.body);
    job.fetched = true;
  } else if (response.transferred && (response.status == 429 || response.status == 503)) {
    job.throttled = true;
    job.retryAfterSeconds = response.retryAfterSeconds;
    job.error = "the server answered " + std::to_string(response.status);
  } else {
    job.error = response.transferred ? "the server answered " + std::to_string(response.status)
                                     : response.error;
  }
}

}  // namespace

RemoteConfig* RemoteConfig::GetInstance() {
  engine::World& world = engine::World::Current();
  if (RemoteConfig* live = world.Live<RemoteConfig>()) return live;
  engine::Node* node = world.CreateNode("RemoteConfig", world.PersistentRoot());
  return node->AddComponent<RemoteConfig>();
}

void RemoteConfig::Awake() {
  RemoteConfig* live = GetWorld().Live<RemoteConfig>();
  if (live && live != this) {
    // The first one keeps the run; later copies go.
    GetNode()->Destroy();
    return;
  }
  GetWorld().SetLive(this);
  // The set it applies is registered from its first pass on.
  RemoteValues::Get();
}

void RemoteConfig::OnDestroy() {
  engine::World& world = GetWorld();
  if (world.Live<RemoteConfig>() != this) return;
  StopJob();
  world.ClearLive(this);
}

// Blocks until the worker ends, since destroying a std::thread that is still joinable would
// terminate the process. PerformHttp is given the stop flag, but ReadFile does not look at it and
// runs to its end. A refused address has a job but no thread, hence the separate checks.
void RemoteConfig::StopJob() {
  if (m_job) m_job->stop.store(true, std::memory_order_release);
  if (m_thread.joinable()) m_thread.join();
  m_job.reset();
}

void RemoteConfig::Begin(const std::string& source, Settings settings) {
  if (m_begun) return;
  m_begun = true;
  m_settings = settings;
  engine::PrefStore& prefs = GetWorld().Prefs();
  // The defaults are the table of RemoteValues; registering them is having them at hand.
  isRemoteChecked = true;

  const std::string stored = prefs.GetString(StoredKeys::RemoteConfigActive, "{}");
  std::string why;
  if (auto values = RemoteDocument::Parse(stored, why)) {
    m_active = std::move(*values);
  } else {
    engine::Log::Warning("The stored remote values are damaged (" + why +
                         "); the registered defaults are in force");
  }
  RunApplyPass();

  m_source = source;
  if (m_source.empty()) {
    const std::string address = prefs.GetString(StoredKeys::RemoteConfigAddress, "");
    // A stored address is only ever fetched, never opened as a file or run.
    if (!address.empty() && !IsHttpAddress(address)) {
      engine::Log::Warning("The stored remote configuration address " +
                           engine::Log::Quote(address) + " is not http(s); nothing is fetched");
    } else {
      m_source = address;
    }
  }
  if (!m_source.empty()) Fetch();
}

void RemoteConfig::Fetch() {
  if (m_source.empty()) return;
  if (m_job) {
    engine::Log::Info("Latest Fetch call still pending.");
    return;
  }
  engine::Log::Info("Fetching Remote Data ");
  m_lastStatus = FetchStatus::Pending;
  auto job = std::make_shared<Job>();
  m_job = job;
  // A refused address becomes a job that is already done, so HandleFinished reports it like other
  // failures and no thread is started.
  if (HasOtherScheme(m_source)) {
    job->error = "only http and https addresses are fetched";
    job->done.store(true, std::memory_order_release);
    return;
  }
  // Copies for the worker; the shared pointer in the lambda keeps the Job alive as long as either
  // side uses it. Assigning m_thread below is allowed because HandleFinished and StopJob join
  // before they clear m_job, and a joinable thread must not be overwritten.
  const std::string source = m_source;
  const Settings settings = m_settings;
  m_thread = std::thread([job, source, settings] {
    if (IsHttpAddress(source)) {
      FetchHttp(source, settings, *job);
    } else {
      ReadFile(source, *job);
    }
    // Last step of the worker: the release pairs with the acquire in Update and FinishFetch, which
    // makes the plain fields written earlier visible to the main thread.
    job->done.store(true, std::memory_order_release);
  });
}

void RemoteConfig::Update(float) {
  if (m_job && m_job->done.load(std::memory_order_acquire)) HandleFinished();
}

// Polls every 2 ms. False leaves the job in flight, so a later Update can still handle it; true
// also comes back when there was no fetch to wait for.
bool RemoteConfig::FinishFetch(std::chrono::milliseconds timeout) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  while (m_job && !m_job->done.load(std::memory_order_acquire)) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (m_job) HandleFinished();
  return true;
}

void RemoteConfig::HandleFinished() {
  if (m_thread.joinable()) m_thread.join();
  // Taken out of m_job first, so that a listener of applied, reached through Activate, can already
  // start another Fetch.
  const std::shared_ptr<Job> job = std::move(m_job);
  m_job.reset();
  if (job->stop.load()) {
    engine::Log::Info("Fetch canceled.");
    m_lastStatus = FetchStatus::Canceled;
    return;
  }
  if (!job->fetched) {
    engine::Log::Info("Fetch encountered an error.");
    engine::Log::Warning("The remote configuration from " + engine::Log::Quote(m_source) +
                         " could not be fetched: " + job->error);
    if (job->throttled) {
      m_lastStatus = FetchStatus::Throttled;
      // Without a positive delay the wait is 0 and the logged time is now; with 120 it is two
      // minutes ahead. The time is only logged, and Fetch does not consult it.
      const double wait = job->retryAfterSeconds > 0 ? job->retryAfterSeconds : 0;
      engine::Log::Info("Fetch throttled until " +
                        GetWorld().GetClock().Now().AddSeconds(wait).FormatRoundTrip());
    } else {
      m_lastStatus = FetchStatus::Failed;
      engine::Log::Info("Fetch failed for unknown reason");
    }
    return;
  }
  engine::Log::Info("Fetch completed successfully!");
  Activate(job->body);
}

void RemoteConfig::Activate(const std::string& body) {
  std::string why;
  std::optional<RemoteDocument::Values> values = RemoteDocument::Parse(body, why);
  if (!values) {
    m_lastStatus = FetchStatus::Failed;
    engine::Log::Warning("The remote configuration from " + engine::Log::Quote(m_source) +
                         " is ignored: " + why);
    engine::Log::Info("Fetch failed for unknown reason");
    return;
  }
  m_lastStatus = FetchStatus::Success;
  // The new set replaces the old one whole: a key it lacks falls back to its registered default
  // or, without one, keeps the value it holds.
  m_active = std::move(*values);
  GetWorld().Prefs().SetString(StoredKeys::RemoteConfigActive, RemoteDocument::ToText(m_active));
  engine::Log::Info("Remote data loaded and ready (last fetch time " +
                    GetWorld().GetClock().Now().FormatRoundTrip() + ").");
  isAnalyticsInitialized = true;
  RunApplyPass();
}

// A text from the activated set wins even if Apply then rejects it; the registered default is not
// tried as a second choice.
std::optional<std::string> RemoteConfig::ActiveText(std::string_view key) const {
  if (const auto it = m_active.find(std::string(key)); it != m_active.end()) return it->second;
  if (const RemoteValues::Key* known = RemoteValues::FindKey(key)) {
    if (known->registeredDefault) return std::string(*known->registeredDefault);
  }
  return std::nullopt;
}

bool RemoteConfig::EverApplied() const {
  return RemoteValues::Get().EverApplied();
}

void RemoteConfig::RunApplyPass() {
  RemoteValues& values = RemoteValues::Get();
  const RemoteValues::ApplyReport report =
      values.Apply([this](std::string_view key) { return ActiveText(key); });
  // Defaults alone do not count: a key must be both in the activated set and accepted by Apply.
  // The stored mark is set to 1 and not cleared here, so it outlasts later passes.
  bool remoteApplied = false;
  for (const std::string& key : report.applied)
    remoteApplied |= m_active.count(key) > 0;
  engine::PrefStore& prefs = GetWorld().Prefs();
  {
    engine::PrefStore::Transaction transaction(prefs);
    // Inverted: the registered default "0" for NoInternet makes state_NoInternet false, which
    // stores 1.
    prefs.SetInt(StoredKeys::NointernetStop, values.state_NoInternet ? 0 : 1);
    if (remoteApplied) prefs.SetInt(StoredKeys::RemoteConfigApplied, 1);
  }
  engine::Log::Info("Remote values applied: " + std::to_string(report.applied.size()) + " set, " +
                    std::to_string(report.bad.size()) + " kept their value");
  applied.Raise();
}
