/*
 * Advances the world's tweens once per frame and answers kills, queries and counts over the same
 * shared list. Tweens enter through Add, move in Update and leave in Collect once they are killed
 * or have joined a sequence, after which only their sequence reaches them. Callbacks may add or
 * kill tweens in the middle of a pass, so passes that can run callbacks walk a copy of the list,
 * and removal waits until Update has finished. Until then dead entries stay listed, which is why
 * the loops skip them.
 */
#include "engine/TweenManager.h"

#include <algorithm>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/TweenCore.h"

namespace engine {

using detail::TweenCore;

TweenManager::TweenManager(const Clock& clock) : m_clock(clock) {}

TweenManager::~TweenManager() {
  for (auto& t : m_tweens)
    t->KillSilently();
}

void TweenManager::Add(std::shared_ptr<TweenCore> core) {
  // Either way the first step comes next frame. Added in frame 7 before Update (last updated 6),
  // it is stamped 7 and skipped once; added during that Update, it gets -1 and is simply not in
  // the snapshot.
  core->manager = this;
  // Made during a frame before the tweens ran: its time starts now, not at the frame's start.
  core->createdFrame = m_clock.FrameCount() > m_lastUpdatedFrame ? m_clock.FrameCount() : -1;
  m_tweens.push_back(std::move(core));
}

void TweenManager::Update() {
  const long long frame = m_clock.FrameCount();
  m_lastUpdatedFrame = frame;
  ++m_updating;
  const std::vector<std::shared_ptr<TweenCore>> snapshot = m_tweens;
  for (const auto& t : snapshot) {
    if (t->killed || t->inSequence) continue;
    // Checked before any time passes, so a tween never renders onto a destroyed object.
    if (!t->BoundAlive()) {
      t->KillSilently();
      continue;
    }
    if (!t->playing || t->createdFrame == frame) continue;
    if (m_endlessHeld && t->Endless()) continue;
    const double dt = t->ignoreTimeScale ? m_clock.UnscaledDeltaTime() : m_clock.DeltaTime();
    if (t->backwards) {
      if (!t->startedOnce || t->elapsed <= t->delay) {
        t->playing = false;
        continue;
      }
      // Backward play stops at the end of the delay, not at zero: with delay 0.5, elapsed 0.6 and
      // dt 0.2 it lands on 0.5 and pauses below, unless a callback killed it.
      t->GotoElapsed(std::max(t->delay, t->elapsed - dt));
      if (!t->killed && t->elapsed <= t->delay) t->playing = false;
    } else if (!(t->complete && !t->autoKill)) {
      // A completed tween kept by autoKill off does not advance further.
      t->GotoElapsed(t->elapsed + dt);
    }
  }
  --m_updating;
  Collect();
}

void TweenManager::Collect() {
  if (m_updating > 0) return;
  std::erase_if(m_tweens,
                [](const std::shared_ptr<TweenCore>& t) { return t->killed || t->inSequence; });
}

namespace {
template <class Match>
int KillMatching(std::vector<std::shared_ptr<TweenCore>>& tweens, Match match, bool complete,
                 bool silent) {
  int n = 0;
  const std::vector<std::shared_ptr<TweenCore>> snapshot = tweens;
  for (const auto& t : snapshot) {
    if (t->killed || t->inSequence) continue;
    if (match(*t)) {
      if (silent)
        t->KillSilently();
      else
        t->KillNow(complete);
      ++n;
    } else {
      // Nested tweens are searched only when the sequence itself does not match; a matching
      // sequence dies whole and counts as one.
      n += t->KillNested(match, complete, silent);
    }
  }
  return n;
}
}  // namespace

int TweenManager::KillAll(const Object* target, bool complete) {
  // Without this, null would match every tween that has no target.
  if (!target) return 0;
  const int n = KillMatching(
      m_tweens, [target](const TweenCore& t) { return t.target == target; }, complete, false);
  Collect();
  return n;
}

int TweenManager::KillAllOn(const Node* node, bool complete) {
  if (!node) return 0;
  auto match = [node](const TweenCore& t) {
    if (t.bound == node || t.target == node || t.owner == node) return true;
    for (const auto& c : node->Components())
      if (t.bound == c.get() || t.target == c.get() || t.owner == c.get()) return true;
    return false;
  };
  const int n = KillMatching(m_tweens, match, complete, false);
  Collect();
  return n;
}

int TweenManager::KillById(std::string_view id, bool complete) {
  const int n = KillMatching(
      m_tweens, [id](const TweenCore& t) { return t.id == id; }, complete, false);
  Collect();
  return n;
}

int TweenManager::KillAll(bool complete) {
  const int n = KillMatching(
      m_tweens, [](const TweenCore&) { return true; }, complete, false);
  Collect();
  return n;
}

bool TweenManager::IsTweening(const Object* target, bool onlyPlaying) const {
  if (!target) return false;
  // The killed test is for nested tweens; the loop filters only the top level.
  auto match = [target](const TweenCore& t) { return t.target == target && !t.killed; };
  for (const auto& t : m_tweens) {
    if (t->killed || t->inSequence) continue;
    if (match(*t)) {
      if (!onlyPlaying || t->playing) return true;
    } else if (t->HasNested(match)) {
      return true;
    }
  }
  return false;
}

std::vector<Tween> TweenManager::TweensOf(const Object* target) const {
  std::vector<Tween> out;
  for (const auto& t : m_tweens)
    if (!t->killed && !t->inSequence && t->target == target) out.emplace_back(t);
  return out;
}

int TweenManager::Count() const {
  return static_cast<int>(std::count_if(m_tweens.begin(), m_tweens.end(), [](const auto& t) {
    return !t->killed && !t->inSequence;
  }));
}

namespace {

bool IsPlaying(const detail::TweenCore& t) {
  return !t.killed && !t.inSequence && t.playing && !t.complete;
}

// A delayed call given an update of its own may move something with it.
bool OnlyWaits(const detail::TweenCore& t) {
  return t.waitOnly && !t.onUpdate;
}

}  // namespace

int TweenManager::CountPlaying(bool endless) const {
  return static_cast<int>(std::count_if(m_tweens.begin(), m_tweens.end(), [endless](const auto& t) {
    return IsPlaying(*t) && !OnlyWaits(*t) && t->Endless() == endless;
  }));
}

int TweenManager::CountWaiting() const {
  return static_cast<int>(std::count_if(m_tweens.begin(), m_tweens.end(), [](const auto& t) {
    return IsPlaying(*t) && OnlyWaits(*t);
  }));
}

void TweenManager::NodeDestroyed(const Node* node) {
  ObjectDestroyed(node);
}

// The pointer is only compared, never dereferenced, so the object may already be partly torn down.
void TweenManager::ObjectDestroyed(const Object* object) {
  if (!object) return;
  KillMatching(
      m_tweens,
      [object](const TweenCore& t) {
        return t.bound == object || t.target == object || t.owner == object;
      },
      false, true);
  Collect();
}

}  // namespace engine
