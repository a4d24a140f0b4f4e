/*
 * Runs tweens: TweenCore holds the clock, loops and callbacks, its subclasses turn a position
 * within one loop into a value, and Tween and Sequence are handles onto a shared core. The
 * factories build a core from a getter and a setter and add it to a world's TweenManager. Seeking
 * goes through GotoElapsed(), which starts the tween after its delay, renders the loop ends it
 * crosses, fires callbacks and may kill the tween. A sequence is itself such a core and passes its
 * position on to its items. Callbacks can kill a tween midway, so killed is checked again after
 * they run.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/FadingGroup.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/TweenCore.h"
#include "engine/TweenManager.h"
#include "engine/World.h"

namespace engine {

namespace detail {

namespace {
constexpr double kEps = 1e-6;  // summed frame deltas drift by far less than this
}

// hasBound tells a tween that was never bound from one whose object has gone; the weak pointer
// alone looks expired in both cases.
void TweenCore::Bind(const Object* object) {
  bound = object;
  hasBound = object != nullptr;
  boundLife = object ? object->Lifeline() : std::weak_ptr<Object*>{};
}

// Two lifetimes count here: the bound object and the owner set by BindTo(). Losing either makes
// this false, while one that was never set counts as alive.
bool TweenCore::BoundAlive() const {
  auto alive = [](bool has, const std::weak_ptr<Object*>& lifeline) {
    if (!has) return true;
    auto life = lifeline.lock();
    return life && *life;
  };
  return alive(hasBound, boundLife) && alive(hasOwner, ownerLife);
}

float TweenCore::EaseValue(float t) const {
  return customEase ? customEase(t) : Evaluate(ease, t);
}

// Length over all loops, without the delay. An endless tween is infinite on its own, but inside a
// sequence it counts as a single run so that the sequence keeps a finite length.
double TweenCore::FullDuration() const {
  const double d = Duration();
  if (loops < 0) return inSequence ? d : std::numeric_limits<double>::infinity();
  return d * std::max(loops, 1);
}

// Odd loops of a Yoyo tween run mirrored: with loops of 2 s, 0.5 s into loop 1 renders position
// 1.5.
void TweenCore::RenderLoop(int loop, double local) {
  const double d = Duration();
  if (loopType == LoopType::Yoyo && loop % 2 == 1)
    Render(d - local);
  else
    Render(local);
}

// Moves the tween to newElapsed, a time that includes the delay, and works through whatever lies
// between the old time and the new one. It serves both directions; the callbacks differ between
// them.
void TweenCore::GotoElapsed(double newElapsed, bool silent) {
  if (killed) return;
  const double total = Span();
  newElapsed = std::clamp(newElapsed, 0.0, total);
  // Frame deltas summed in binary land a hair off the ends: snap onto them.
  if (!Endless() && newElapsed >= total - kEps) newElapsed = total;
  if (std::fabs(newElapsed - delay) <= kEps) newElapsed = delay;
  const double oldElapsed = elapsed;
  elapsed = newElapsed;
  if (!startedOnce) {
    // Startup() waits until the delay has passed, so the start value is read when the motion
    // begins and not when the tween was created.
    if (newElapsed < delay - kEps) return;
    startedOnce = true;
    Startup();
    Fire(onStart, silent);
    if (killed) return;
  }
  const double d = Duration();
  const double full = FullDuration();
  const double p = std::clamp(newElapsed - delay, 0.0, full);
  const double op = std::clamp(oldElapsed - delay, 0.0, full);
  const int lastLoop = loops < 0 ? std::numeric_limits<int>::max() : std::max(loops, 1) - 1;
  // Splits a position into a loop index and a time inside that loop. A position exactly on a
  // boundary belongs to the end of the earlier loop: with 3 loops of 1 s, 2.0 gives loop 1 at 1.0
  // and not loop 2 at 0, so the end value gets shown.
  auto split = [&](double pos, int& loop, double& local) {
    // A loop without length cannot be divided by, so the position counts as either before
    // everything or past the last loop.
    if (d <= 0) {
      loop = pos >= full ? lastLoop : 0;
      local = pos >= full ? d : 0;
      if (loop == std::numeric_limits<int>::max()) loop = 0;
      return;
    }
    const double n = std::floor(pos / d);
    loop = n >= static_cast<double>(lastLoop) ? lastLoop : static_cast<int>(n);
    local = pos - loop * d;
    if (loop > 0 && local <= kEps) {
      --loop;
      local = d;
    }
    if (local >= d - kEps) local = d;
    local = std::clamp(local, 0.0, d);
  };
  int newLoop = 0, oldLoop = 0;
  double newLocal = 0, oldLocal = 0;
  split(p, newLoop, newLocal);
  split(op, oldLoop, oldLocal);
  if (newLoop > oldLoop) {
    // One long frame can cross several loops. Each is rendered at its end and reported before the
    // next begins, so an Incremental tween shifts its range once for each loop crossed.
    for (int l = oldLoop; l < newLoop; ++l) {
      RenderLoop(l, d);
      completedLoops = l + 1;
      Fire(onStepComplete, silent);
      if (killed) return;
      if (loopType == LoopType::Restart) ResetForRestart();
      BeginLoop();
    }
  } else if (newLoop < oldLoop) {
    // Going back, each loop that is left is rendered at its start, so the value passes through
    // every boundary in reverse order.
    for (int l = oldLoop; l > newLoop; --l) {
      RenderLoop(l, 0);
      completedLoops = l - 1;
      if (loopType == LoopType::Restart) ResetForRestart();
    }
  }
  RenderLoop(newLoop, newLocal);
  if (killed) return;
  Fire(onUpdate, silent);
  if (killed) return;
  const bool forward = newElapsed >= oldElapsed;
  // The branch above reports only loops that were left behind, so the last loop is reported here:
  // a run of three loops gets two onStepComplete calls there and the third one here.
  if (forward && !Endless() && p >= full - kEps) {
    if (!complete) {
      complete = true;
      completedLoops = lastLoop + 1;
      Fire(onStepComplete, silent);
      if (killed) return;
      Fire(onComplete, silent);
      if (killed) return;
      // A tween inside a sequence stays alive after its end, because the sequence may still play
      // it backwards or restart it.
      if (autoKill && !inSequence) KillNow(false);
    }
  } else if (!forward) {
    complete = false;
    // Fires only on the step that arrives at the start, not on later steps that stay there.
    if (p <= kEps && oldElapsed - delay > kEps) Fire(onRewind, silent);
  }
}

void TweenCore::KillNow(bool andComplete) {
  if (killed) return;
  if (andComplete) {
    // Held off while seeking, so that the kill happens below and not inside GotoElapsed(). A
    // callback can still kill the tween on the way, hence the check after the seek.
    const bool wasAutoKill = autoKill;
    autoKill = false;
    playing = true;
    backwards = false;
    if (Endless()) {
      const double d = Duration();
      const double p = std::max(0.0, elapsed - delay);
      // An endless tween finishes the loop it is in: with d = 2 and p = 3, loopEnd is 4.
      // GotoElapsed() does not complete an endless tween, so onComplete is fired here by hand.
      const double loopEnd = d > 0 ? (std::floor(p / d + kEps) + 1) * d : 0;
      GotoElapsed(delay + loopEnd);
      if (!killed && !complete) {
        complete = true;
        Fire(onComplete, false);
      }
    } else {
      GotoElapsed(Span());
    }
    autoKill = wasAutoKill;
    if (killed) return;
  }
  // Set before the callback runs, so a Kill() from inside onKill finds nothing left to do.
  killed = true;
  Release();
  if (onKill) onKill();
}

// Ends the tween without calling onKill. Release() still runs, so a fade cut short gets its
// opacity back.
void TweenCore::KillSilently() {
  killed = true;
  Release();
}

int TweenCore::KillNested(const std::function<bool(const TweenCore&)>&, bool, bool) {
  return 0;
}
bool TweenCore::HasNested(const std::function<bool(const TweenCore&)>&) const {
  return false;
}

namespace {

// --- value arithmetic for the tweened types
float Add(float a, float b) {
  return a + b;
}
Vec3 Add(Vec3 a, Vec3 b) {
  return a + b;
}
Color Add(Color a, Color b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
float Sub(float a, float b) {
  return a - b;
}
Vec3 Sub(Vec3 a, Vec3 b) {
  return a - b;
}
// Channels are not clamped: the step between two colours can be negative, and BeginLoop() needs it
// that way.
Color Sub(Color a, Color b) {
  return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}

// Moves one value from where it stands at Startup() to an end value. A new T needs Add(), Sub()
// and Lerp() overloads.
template <class T>
class ValueTweener : public TweenCore {
 public:
  ValueTweener(std::function<T()> get, std::function<void(T)> set, T end, double duration)
      : m_get(std::move(get)), m_set(std::move(set)), m_end(end), m_by(end), m_duration(duration) {}
  // Release() is called from here because a base destructor can no longer reach this override.
  // After an earlier kill the group reference is already reset, so the opacity is not written
  // twice.
  ~ValueTweener() override { Release(); }

  double Duration() const override { return m_fadeSeconds >= 0 ? m_fadeSeconds : m_duration; }
  // The node whose place this tween moves: only such a tween can become a fade.
  void SetMovedNode(Node* node) { m_moved = node; }
  // Swaps the motion for a fade of the given length. It has to happen before the start, since
  // Duration() changes with it and Startup() decides from m_fadeSeconds where the node goes.
  // Returns false, changing nothing, for a tween that moves no node.
  bool BecomeFade(double seconds) override {
    if (!m_moved || startedOnce) return false;
    m_fadeSeconds = seconds;
    // Hidden from now on: the node is not to be seen where the flight would have started.
    FadingGroup* group = m_moved->GetComponent<FadingGroup>();
    if (!group) group = m_moved->AddComponent<FadingGroup>();
    m_group = group;
    // Remembered as the opacity to fade up to, and to restore in Release(); it must be read before
    // the alpha is set to 0.
    m_groupAlpha = group->GetAlpha();
    group->SetAlpha(0);
    return true;
  }

 protected:
  void Startup() override {
    m_start = m_get();
    // m_by keeps the value as it was given, because m_end changes: a relative tween by 10 that
    // starts at 5 ends at 15.
    m_end = relative ? Add(m_start, m_by) : m_by;
    // A fade puts the node at its destination at once; Render() then only raises the opacity and
    // leaves the place alone.
    if (m_fadeSeconds >= 0) m_set(m_end);
  }
  void Render(double position) override {
    const double d = Duration();
    // A zero duration lands on the end value. Only the input of the ease is clamped; what the
    // curve returns goes to Lerp() as it is, so a curve may leave 0..1.
    const float t = d > 0 ? static_cast<float>(position / d) : 1.0f;
    if (m_fadeSeconds >= 0) {
      if (FadingGroup* group = m_group.Get())
        group->SetAlpha(m_groupAlpha * std::clamp(t, 0.0f, 1.0f));
      return;
    }
    m_set(Lerp(m_start, m_end, EaseValue(std::clamp(t, 0.0f, 1.0f))));
  }
  // Shifts the range by its own length for an Incremental tween: 0 to 10 is followed by 10 to 20,
  // then 20 to 30.
  void BeginLoop() override {
    if (loopType != LoopType::Incremental) return;
    const T step = Sub(m_end, m_start);
    m_start = m_end;
    m_end = Add(m_end, step);
  }
  void Release() override {
    // A fade cut short leaves the node as visible as it was before the flight.
    if (FadingGroup* group = m_group.Get()) group->SetAlpha(m_groupAlpha);
    m_group.Reset();
  }

 private:
  std::function<T()> m_get;
  std::function<void(T)> m_set;
  T m_start{};
  T m_end;
  T m_by;
  double m_duration;
  Node* m_moved = nullptr;
  // Zero is a valid fade length, so a negative number marks a tween that is not a fade.
  double m_fadeSeconds = -1;  // >= 0: shown as a fade of this length
  Ref<FadingGroup> m_group;
  float m_groupAlpha = 1;
};

// Decaying oscillation around the start value that ends exactly on it.
class PunchTweener : public TweenCore {
 public:
  PunchTweener(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 punch,
               double duration, int vibrato, float elasticity, bool still)
      : m_get(std::move(get)),
        m_set(std::move(set)),
        m_punch(punch),
        m_duration(duration),
        m_vibrato(std::max(1, vibrato)),
        m_elasticity(std::clamp(elasticity, 0.0f, 1.0f)),
        m_still(still) {}

  double Duration() const override { return m_duration; }

 protected:
  void Startup() override { m_start = m_get(); }
  void Render(double position) override {
    // Reduced motion: the punch keeps its time but leaves the value alone.
    if (m_still) return;
    const double t = m_duration > 0 ? std::clamp(position / m_duration, 0.0, 1.0) : 1.0;
    // The sine makes one half-swing per vibrato, and the factor 1 - t shrinks it to nothing at the
    // end. With vibrato 10, t = 0.05 gives 0.95 and t = 0.15 gives -0.85, which elasticity then
    // scales; an elasticity of 0 removes the swing to the far side.
    double wave = std::sin(t * m_vibrato * std::numbers::pi) * (1.0 - t);
    if (wave < 0) wave *= m_elasticity;
    m_set(m_start + m_punch * static_cast<float>(wave));
  }

 private:
  std::function<Vec3()> m_get;
  std::function<void(Vec3)> m_set;
  Vec3 m_punch;
  Vec3 m_start;
  double m_duration;
  int m_vibrato;
  float m_elasticity;
  bool m_still;
};

}  // namespace

// Plays tweens and callbacks placed on one timeline. Each Render() compares the new position with
// m_last, the previous one, to find the items that the step touches.
class SequenceCore : public TweenCore {
 public:
  // One entry on the timeline, with its start in seconds from the start of the sequence. Add()
  // fills in the tween, AddCallback() the callback.
  struct Item {
    double start = 0;
    std::shared_ptr<TweenCore> tween;
    std::function<void()> callback;
  };

  double Duration() const override { return m_duration; }
  bool IsSequence() const override { return true; }

  void Add(double start, std::shared_ptr<TweenCore> tween) {
    // Set before the length is read, because FullDuration() gives an endless tween a finite length
    // only inside a sequence. The total is taken now, so a delay or loop count changed after
    // joining does not lengthen the sequence.
    tween->inSequence = true;
    tween->playing = true;
    const double end = start + tween->Span();
    m_lastStart = start;
    m_items.push_back({start, std::move(tween), {}});
    m_duration = std::max(m_duration, end);
    m_sorted = false;
  }
  void AddCallback(double at, std::function<void()> fn) {
    m_items.push_back({at, nullptr, std::move(fn)});
    m_duration = std::max(m_duration, at);
    m_sorted = false;
  }
  // Makes room at the front. All items move by the same amount, so their order holds and no new
  // sort is needed; a following Join() starts at 0.
  void ShiftAll(double by) {
    for (auto& item : m_items)
      item.start += by;
    m_duration += by;
    m_lastStart = 0;
  }
  void Extend(double by) { m_duration += by; }
  double LastStart() const { return m_lastStart; }

  // Kills matching tweens at any depth and returns how many. A matching tween counts once and is
  // not searched further; one that does not match passes the request to its own items.
  int KillNested(const std::function<bool(const TweenCore&)>& match, bool andComplete,
                 bool silent) override {
    int n = 0;
    for (auto& item : m_items) {
      if (!item.tween || item.tween->killed) continue;
      if (match(*item.tween)) {
        if (silent)
          item.tween->KillSilently();
        else
          item.tween->KillNow(andComplete);
        ++n;
      } else {
        n += item.tween->KillNested(match, andComplete, silent);
      }
    }
    return n;
  }
  bool HasNested(const std::function<bool(const TweenCore&)>& match) const override {
    for (auto& item : m_items) {
      if (!item.tween || item.tween->killed) continue;
      if (match(*item.tween) || item.tween->HasNested(match)) return true;
    }
    return false;
  }

 protected:
  void Startup() override { Sort(); }
  void Render(double pos) override {
    Sort();
    const bool silent = false;
    // Going forward, items run in start order, and going back in reverse, so the items undo each
    // other in the opposite order. A callback can kill the sequence, which ends the loop.
    if (pos >= m_last) {
      for (size_t i = 0; i < m_items.size() && !killed; ++i)
        Visit(m_items[i], pos, true, silent);
    } else {
      for (size_t i = m_items.size(); i-- > 0 && !killed;)
        Visit(m_items[i], pos, false, silent);
    }
    // Updated after the visits, since Visit() still needs the previous position.
    m_last = pos;
  }
  void ResetForRestart() override {
    // Goes from last to first, so that when several items drive the same property, the value left
    // standing is the start value of the earliest. Items keep startedOnce and therefore reuse
    // their stored start values.
    for (size_t i = m_items.size(); i-- > 0;) {
      auto& t = m_items[i].tween;
      if (!t || t->killed || !t->startedOnce) continue;
      t->GotoElapsed(0, true);
      t->complete = false;
      t->completedLoops = 0;
    }
    // Below zero, so that a callback placed at 0 counts as crossed again in the next loop.
    m_last = -1;
  }

 private:
  void Sort() {
    if (m_sorted) return;
    // Stable, so that items with the same start run in the order in which they were added.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const Item& a, const Item& b) { return a.start < b.start; });
    m_sorted = true;
  }
  void Visit(Item& item, double pos, bool forward, bool silent) {
    if (item.callback) {
      // The previous position is excluded and the new one included, so a callback fires once per
      // crossing. A step from 1.0 to 1.5 runs a callback at 1.5 but not one at 1.0, which ran on
      // the step before.
      const bool crossed = forward ? (item.start > m_last + kEps && item.start <= pos + kEps)
                                   : (item.start < m_last - kEps && item.start >= pos - kEps);
      if (crossed && !silent) item.callback();
      return;
    }
    TweenCore& t = *item.tween;
    if (t.killed) return;
    // Checked before seeking, because the getters and setters hold plain pointers to the object.
    if (!t.BoundAlive()) {
      t.KillSilently();
      return;
    }
    const double span = t.Span();
    const double end = item.start + span;
    // Also catches a tween that ended inside the step: for one from 0 to 1 and a step from 0.9 to
    // 1.2, the clamp below takes it exactly to its end. On the next step its end is no longer
    // after m_last, so it is left alone.
    const bool touches =
        forward ? (item.start <= pos + kEps && end > m_last) : (end >= pos && item.start < m_last);
    if (touches) t.GotoElapsed(std::clamp(pos - item.start, 0.0, span));
  }

  std::vector<Item> m_items;
  double m_duration = 0;
  double m_last = -1;
  double m_lastStart = 0;
  bool m_sorted = true;
};

}  // namespace detail

using detail::SequenceCore;
using detail::TweenCore;

// --- Tween handle

bool Tween::IsActive() const {
  return m_core && !m_core->killed;
}
// A finished tween that is kept alive counts as playing only when it runs backwards.
bool Tween::IsPlaying() const {
  return IsActive() && m_core->playing && !(m_core->complete && !m_core->backwards);
}
bool Tween::IsComplete() const {
  return m_core && m_core->complete;
}
bool Tween::IsBackwards() const {
  return m_core && m_core->backwards;
}
// The delay is not included. With includeLoops, an endless tween gives -1 instead of infinity.
float Tween::Duration(bool includeLoops) const {
  if (!m_core) return 0;
  if (!includeLoops) return static_cast<float>(m_core->Duration());
  if (m_core->Endless()) return -1;
  return static_cast<float>(m_core->FullDuration());
}
float Tween::Elapsed(bool includeLoops) const {
  if (!m_core) return 0;
  const double p = std::max(0.0, m_core->elapsed - m_core->delay);
  const double d = m_core->Duration();
  if (includeLoops || d <= 0) return static_cast<float>(p);
  // Time inside the current loop: with loops of 2 s, a position of 5 gives 1.
  return static_cast<float>(p - std::floor(p / d) * d);
}
int Tween::CompletedLoops() const {
  return m_core ? m_core->completedLoops : 0;
}

// Body of each setter: does nothing on an empty or killed handle and returns the tween either way,
// so chains keep working after a factory has failed. A comma in the body must stand inside
// parentheses, or the preprocessor takes it for a second argument.
#define TWEEN_SET(body)            \
  if (m_core && !m_core->killed) { \
    body;                          \
  }                                \
  return *this

// Clears the custom curve, which EaseValue() would otherwise prefer over the named ease.
Tween& Tween::SetEase(Ease ease) {
  TWEEN_SET(m_core->ease = ease; m_core->customEase = nullptr);
}
Tween& Tween::SetEase(std::function<float(float)> curve) {
  TWEEN_SET(m_core->customEase = std::move(curve));
}
Tween& Tween::SetDelay(float seconds) {
  TWEEN_SET(m_core->delay = std::max(0.0f, seconds));
}
// A negative count loops without end; 0 is taken as 1.
Tween& Tween::SetLoops(int loops, LoopType type) {
  TWEEN_SET(m_core->loops = loops == 0 ? 1 : loops; m_core->loopType = type);
}
Tween& Tween::SetRelative(bool relative) {
  TWEEN_SET(m_core->relative = relative);
}
// For a sequence the target also becomes the bound object, so its lifetime ends the sequence.
// Other tweens keep the binding their factory gave them.
Tween& Tween::SetTarget(Object* target) {
  TWEEN_SET(m_core->target = target; if (m_core->IsSequence()) m_core->Bind(target));
}
Tween& Tween::BindTo(const Object* owner) {
  TWEEN_SET(m_core->owner = owner; m_core->hasOwner = owner != nullptr;
            m_core->ownerLife = owner ? owner->Lifeline() : std::weak_ptr<Object*>{});
}
Tween& Tween::SetId(std::string id) {
  TWEEN_SET(m_core->id = std::move(id));
}
Tween& Tween::SetAutoKill(bool autoKill) {
  TWEEN_SET(m_core->autoKill = autoKill);
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  TWEEN_SET(m_core->ignoreTimeScale = ignoreTimeScale);
}
// Takes effect only under reduced motion, and has to come before the tween joins a sequence, whose
// timeline is laid out with the length the tween has at that moment. Tweens that move no node stay
// as they are.
Tween& Tween::AsFlight() {
  TWEEN_SET(
      if (m_core->inSequence) {
        Log::Error("Tween::AsFlight: mark the flight before it joins a sequence");
      } else if (m_core->manager && m_core->manager->ReducedMotion()) {
        m_core->BecomeFade(kFlightFadeSeconds);
      });
}
Tween& Tween::OnStart(std::function<void()> fn) {
  TWEEN_SET(m_core->onStart = std::move(fn));
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  TWEEN_SET(m_core->onUpdate = std::move(fn));
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
  TWEEN_SET(m_core->onStepComplete = std::move(fn));
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  TWEEN_SET(m_core->onComplete = std::move(fn));
}
Tween& Tween::OnKill(std::function<void()> fn) {
  TWEEN_SET(m_core->onKill = std::move(fn));
}
Tween& Tween::OnRewind(std::function<void()> fn) {
  TWEEN_SET(m_core->onRewind = std::move(fn));
}

#undef TWEEN_SET

void Tween::Kill(bool complete) {
  if (IsActive()) m_core->KillNow(complete);
}
// Jumps to the end and fires the completion callbacks. An endless tween has no end, so it finishes
// its current loop and is killed, whatever its autoKill setting.
void Tween::Complete() {
  if (!IsActive()) return;
  if (m_core->Endless()) {
    m_core->KillNow(true);
    return;
  }
  m_core->backwards = false;
  m_core->GotoElapsed(m_core->Span());
}
void Tween::Pause() {
  if (IsActive()) m_core->playing = false;
}
void Tween::Play() {
  if (IsActive()) m_core->playing = true;
}
void Tween::TogglePause() {
  if (IsActive()) m_core->playing = !m_core->playing;
}
void Tween::PlayForward() {
  if (!IsActive()) return;
  m_core->backwards = false;
  m_core->playing = true;
}
void Tween::PlayBackwards() {
  if (!IsActive()) return;
  m_core->backwards = true;
  m_core->playing = true;
}
void Tween::Restart(bool includeDelay) {
  if (!IsActive()) return;
  TweenCore& c = *m_core;
  // Puts the value back to its start before the counters are reset. startedOnce stays set, so the
  // new run begins from the stored start value and not from wherever the node is now.
  if (c.startedOnce) c.GotoElapsed(c.delay, true);
  c.complete = false;
  c.completedLoops = 0;
  c.elapsed = includeDelay ? 0 : c.delay;
  c.backwards = false;
  c.playing = true;
}
void Tween::Rewind() {
  if (!IsActive()) return;
  TweenCore& c = *m_core;
  if (c.startedOnce) c.GotoElapsed(c.delay, true);
  c.complete = false;
  // Back before the delay, so a later Play() waits through it again.
  c.elapsed = 0;
  c.playing = false;
}
void Tween::Goto(float position, bool andPlay) {
  if (!IsActive()) return;
  // The position is counted from the end of the delay, while GotoElapsed() expects the delay
  // included.
  m_core->GotoElapsed(m_core->delay + std::max(0.0f, position));
  if (IsActive()) m_core->playing = andPlay;
}

// --- Sequence

namespace {
// The cast relies on the core having been made by Sequence::Create(). Null for an empty or killed
// sequence, which turns the building methods into no-ops.
SequenceCore* AsSequence(const std::shared_ptr<TweenCore>& core) {
  return core && !core->killed ? static_cast<SequenceCore*>(core.get()) : nullptr;
}
// An inactive tween, such as the empty one from a factory given a null node, is left out without a
// message; one that already belongs to a sequence is logged.
bool Adoptable(const Tween& t) {
  if (!t.IsActive()) return false;
  if (t.Core()->inSequence) {
    Log::Error("Sequence: a tween can belong to one sequence only");
    return false;
  }
  return true;
}
std::shared_ptr<TweenCore> Share(const Tween& t) {
  return t.Shared();
}
}  // namespace

Sequence Sequence::Create() {
  TweenManager& manager = World::Current().Tweens();
  auto core = std::make_shared<SequenceCore>();
  core->ease = Ease::Linear;
  Sequence s;
  s.m_core = core;
  manager.Add(core);
  return s;
}

// Starts the tween at the current end, intervals included. Appending 1 s and 2 s and then joining
// 3 s gives starts of 0, 1 and 1 and a total of 4 s.
Sequence& Sequence::Append(Tween tween) {
  if (auto* s = AsSequence(m_core); s && Adoptable(tween)) s->Add(s->Duration(), Share(tween));
  return *this;
}
// Starts together with the tween added last. Callbacks and appended intervals do not change that
// start.
Sequence& Sequence::Join(Tween tween) {
  if (auto* s = AsSequence(m_core); s && Adoptable(tween)) s->Add(s->LastStart(), Share(tween));
  return *this;
}
Sequence& Sequence::Prepend(Tween tween) {
  if (auto* s = AsSequence(m_core); s && Adoptable(tween)) {
    auto shared = Share(tween);
    // The shift comes first, or the new tween would be moved along with the others.
    s->ShiftAll(shared->Span());
    s->Add(0, shared);
  }
  return *this;
}
Sequence& Sequence::Insert(float atTime, Tween tween) {
  if (auto* s = AsSequence(m_core); s && Adoptable(tween))
    s->Add(std::max(0.0f, atTime), Share(tween));
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  // An interval is no item of its own; it only moves the end, where the next Append() starts.
  if (auto* s = AsSequence(m_core)) s->Extend(std::max(0.0f, seconds));
  return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
  if (auto* s = AsSequence(m_core)) s->ShiftAll(std::max(0.0f, seconds));
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (auto* s = AsSequence(m_core)) s->AddCallback(s->Duration(), std::move(fn));
  return *this;
}
Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
  if (auto* s = AsSequence(m_core)) s->AddCallback(std::max(0.0f, atTime), std::move(fn));
  return *this;
}

// --- factories

namespace {

// Common end of the value factories: target is the object the tween is looked up by, bind the one
// whose lifetime it follows, and moved is set only when the tween may become a fade.
template <class T>
Tween Make(TweenManager& manager, const Object* target, const Object* bind, std::function<T()> get,
           std::function<void(T)> set, T end, float duration, Node* moved = nullptr) {
  auto core = std::make_shared<detail::ValueTweener<T>>(std::move(get), std::move(set), end,
                                                        std::max(0.0f, duration));
  core->SetMovedNode(moved);
  core->target = target;
  core->Bind(bind);
  core->ease = manager.DefaultEase();
  manager.Add(core);
  return Tween(core);
}

// On a null node this logs and returns null, and the factories then hand back an empty Tween whose
// setters do nothing.
TweenManager* ManagerOf(const Node* node) {
  if (node) return &node->GetWorld().Tweens();
  Log::Error("tween on a null node");
  return nullptr;
}

// A Vec3 property of a node, read and written whole.
struct Vec3Property {
  std::function<Vec3()> get;
  std::function<void(Vec3)> set;
};
// Only captures the pointer, so it may be called with a null node; NodeVec3(), NodeFloat() and
// Punch() check it before anything is read.
Vec3Property WorldPosition(Node* n) {
  return {[n] { return n->GetPosition(); }, [n](Vec3 v) { n->SetPosition(v); }};
}
Vec3Property LocalPosition(Node* n) {
  return {[n] { return n->GetLocalPosition(); }, [n](Vec3 v) { n->SetLocalPosition(v); }};
}
Vec3Property LocalScale(Node* n) {
  return {[n] { return n->GetLocalScale(); }, [n](Vec3 v) { n->SetLocalScale(v); }};
}

// isMove: the property is the node's place, so the tween may fly (Tween::AsFlight).
Tween NodeVec3(Node* node, Vec3Property property, Vec3 end, float duration, bool isMove = false) {
  TweenManager* m = ManagerOf(node);
  if (!m) return {};
  return Make<Vec3>(*m, node, node, std::move(property.get), std::move(property.set), end, duration,
                    isMove ? node : nullptr);
}
Tween NodeFloat(Node* node, std::function<float()> get, std::function<void(float)> set, float end,
                float duration, bool isMove = false) {
  TweenManager* m = ManagerOf(node);
  if (!m) return {};
  return Make<float>(*m, node, node, std::move(get), std::move(set), end, duration,
                     isMove ? node : nullptr);
}

// Reduced motion is read once, here, so switching it later does not affect a punch that already
// exists.
Tween Punch(Node* node, Vec3Property property, Vec3 punch, float duration, int vibrato,
            float elasticity) {
  TweenManager* m = ManagerOf(node);
  if (!m) return {};
  auto core = std::make_shared<detail::PunchTweener>(
      std::move(property.get), std::move(property.set), punch, std::max(0.0f, duration), vibrato,
      elasticity, m->ReducedMotion());
  core->target = node;
  core->Bind(node);
  m->Add(core);
  return Tween(core);
}

// One axis of the property; the other axes keep whatever they hold at each step.
Tween NodeAxis(Node* n, Vec3Property property, float Vec3::*axis, float end, float duration,
               bool isMove = false) {
  return NodeFloat(
      n, [get = property.get, axis] { return get().*axis; },
      [property, axis](float v) {
        // Read anew at each step, so an x tween and a y tween of the same node can run side by
        // side without overwriting each other.
        Vec3 value = property.get();
        value.*axis = v;
        property.set(value);
      },
      end, duration, isMove);
}

}  // namespace

Tween DoMove(Node* n, Vec3 target, float duration) {
  return NodeVec3(n, WorldPosition(n), target, duration, true);
}
Tween DoMoveX(Node* n, float x, float duration) {
  return NodeAxis(n, WorldPosition(n), &Vec3::x, x, duration, true);
}
Tween DoMoveY(Node* n, float y, float duration) {
  return NodeAxis(n, WorldPosition(n), &Vec3::y, y, duration, true);
}
Tween DoLocalMove(Node* n, Vec3 target, float duration) {
  return NodeVec3(n, LocalPosition(n), target, duration, true);
}
Tween DoLocalMoveX(Node* n, float x, float duration) {
  return NodeAxis(n, LocalPosition(n), &Vec3::x, x, duration, true);
}
Tween DoLocalMoveY(Node* n, float y, float duration) {
  return NodeAxis(n, LocalPosition(n), &Vec3::y, y, duration, true);
}
Tween DoLocalMoveZ(Node* n, float z, float duration) {
  return NodeAxis(n, LocalPosition(n), &Vec3::z, z, duration, true);
}
Tween DoAnchorPos(Node* n, Vec2 target, float duration) {
  // Travels as a Vec3 so that it can share the Vec3 tweener; XY() drops the third component again.
  return NodeVec3(n,
                  {[n] { return Vec3(n->GetAnchoredPosition()); },
                   [n](Vec3 v) { n->SetAnchoredPosition(v.XY()); }},
                  Vec3(target), duration, true);
}
Tween DoScale(Node* n, Vec3 target, float duration) {
  return NodeVec3(n, LocalScale(n), target, duration);
}
Tween DoScale(Node* n, float uniform, float duration) {
  return DoScale(n, Vec3{uniform, uniform, uniform}, duration);
}
Tween DoScaleX(Node* n, float x, float duration) {
  return NodeAxis(n, LocalScale(n), &Vec3::x, x, duration);
}
Tween DoScaleY(Node* n, float y, float duration) {
  return NodeAxis(n, LocalScale(n), &Vec3::y, y, duration);
}
Tween DoSize(Node* n, Vec2 target, float duration) {
  return NodeVec3(n, {[n] { return Vec3(n->GetSize()); }, [n](Vec3 v) { n->SetSize(v.XY()); }},
                  Vec3(target), duration);
}
// Angles are blended as plain numbers, with no search for the shorter way: from 350 to 10 the node
// turns back through 180.
Tween DoRotate(Node* n, float degrees, float duration) {
  return NodeFloat(
      n, [n] { return n->GetRotation(); }, [n](float v) { n->SetRotation(v); }, degrees, duration);
}
Tween DoLocalRotate(Node* n, float degrees, float duration) {
  return NodeFloat(
      n, [n] { return n->GetLocalRotation(); }, [n](float v) { n->SetLocalRotation(v); }, degrees,
      duration);
}
// Only the z component of the punch has an effect, since the setter ignores x and y.
Tween DoPunchRotation(Node* n, Vec3 punch, float duration, int vibrato, float elasticity) {
  return Punch(n,
               {[n] {
                  return Vec3{0, 0, n->GetLocalRotation()};
                },
                [n](Vec3 v) { n->SetLocalRotation(v.z); }},
               punch, duration, vibrato, elasticity);
}
Tween DoPunchScale(Node* n, Vec3 punch, float duration, int vibrato, float elasticity) {
  return Punch(n, LocalScale(n), punch, duration, vibrato, elasticity);
}
Tween DoPunchPosition(Node* n, Vec3 punch, float duration, int vibrato, float elasticity) {
  return Punch(n, LocalPosition(n), punch, duration, vibrato, elasticity);
}

namespace {
// The tween's target is the widget itself, not its node, so KillTweens() has to be given the
// widget to match it.
template <class G>
Tween GraphicFloat(G* g, std::function<float()> get, std::function<void(float)> set, float end,
                   float duration) {
  if (!g) {
    Log::Error("tween on a null widget");
    return {};
  }
  return Make<float>(g->GetWorld().Tweens(), g, g, std::move(get), std::move(set), end, duration);
}
template <class G>
Tween GraphicColor(G* g, Color end, float duration) {
  if (!g) {
    Log::Error("tween on a null widget");
    return {};
  }
  return Make<Color>(
      g->GetWorld().Tweens(), g, g, [g] { return g->GetColor(); }, [g](Color c) { g->SetColor(c); },
      end, duration);
}
}  // namespace

Tween DoFade(Image* image, float alpha, float duration) {
  return GraphicFloat(
      image, [image] { return image->GetAlpha(); }, [image](float a) { image->SetAlpha(a); }, alpha,
      duration);
}
Tween DoFade(Text* text, float alpha, float duration) {
  return GraphicFloat(
      text, [text] { return text->GetAlpha(); }, [text](float a) { text->SetAlpha(a); }, alpha,
      duration);
}
Tween DoFade(FadingGroup* group, float alpha, float duration) {
  return GraphicFloat(
      group, [group] { return group->GetAlpha(); }, [group](float a) { group->SetAlpha(a); }, alpha,
      duration);
}
Tween DoColor(Image* image, Color target, float duration) {
  return GraphicColor(image, target, duration);
}
Tween DoColor(Text* text, Color target, float duration) {
  return GraphicColor(text, target, duration);
}
Tween DoFillAmount(Image* image, float target, float duration) {
  return GraphicFloat(
      image, [image] { return image->GetFillAmount(); },
      [image](float a) { image->SetFillAmount(a); }, target, duration);
}

Tween DoValue(float from, float to, float duration, std::function<void(float)> setter, Node* bind) {
  TweenManager& m = bind ? bind->GetWorld().Tweens() : World::Current().Tweens();
  // There is no property to read back, so the getter and the setter share this value. It starts at
  // from, which is what Startup() reads.
  auto value = std::make_shared<float>(from);
  return Make<float>(
      m, bind, bind, [value] { return *value; },
      [value, setter = std::move(setter)](float v) {
        *value = v;
        // DelayedCall() passes no setter, so an empty one is allowed.
        if (setter) setter(v);
      },
      to, duration);
}

// A wait is a tween from 0 to 1 that writes nowhere, with fn as its onComplete. Setting
// OnComplete() on the returned handle therefore replaces fn, Kill() cancels the call, and
// Kill(true) runs it at once.
Tween DelayedCall(float duration, std::function<void()> fn, Node* bind) {
  Tween t = DoValue(0, 1, duration, nullptr, bind);
  t.SetEase(Ease::Linear).OnComplete(std::move(fn));
  t.Core()->waitOnly = true;
  return t;
}

// Does nothing and returns 0 when no world is current, so it can be called while a world is being
// torn down.
int KillTweens(const Object* target, bool complete) {
  World* w = World::TryCurrent();
  return w ? w->Tweens().KillAll(target, complete) : 0;
}

bool IsTweening(const Object* target) {
  World* w = World::TryCurrent();
  return w && w->Tweens().IsTweening(target);
}

}  // namespace engine
