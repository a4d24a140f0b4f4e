#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ease.h"
#include "engine/Object.h"
#include "engine/Tween.h"

namespace engine {
class TweenManager;
}

namespace engine::detail {

// The state of one tween or sequence behind the Tween handles (engine-internal). Time is kept as
// `elapsed`: seconds from the start, delay included; GotoElapsed renders a position and raises the
// callbacks it crosses.
class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // --- settings
  TweenManager* manager = nullptr;
  const Object* target = nullptr;
  const Object* bound = nullptr;  // its destruction kills the tween silently
  std::weak_ptr<Object*> boundLife;
  bool hasBound = false;
  const Object* owner = nullptr;  // whose callbacks these are: its destruction kills it too
  std::weak_ptr<Object*> ownerLife;
  bool hasOwner = false;
  std::string id;
  double delay = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  std::function<float(float)> customEase;
  bool relative = false;
  bool autoKill = true;
  bool ignoreTimeScale = false;
  bool waitOnly = false;  // a delayed call: it moves nothing, it only waits for its end
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill, onRewind;

  // --- state
  bool killed = false;
  bool playing = true;
  bool backwards = false;
  bool startedOnce = false;
  bool complete = false;
  bool inSequence = false;
  double elapsed = 0;
  long long createdFrame = -1;
  int completedLoops = 0;

  void Bind(const Object* object);
  bool BoundAlive() const;
  float EaseValue(float t) const;

  virtual double Duration() const = 0;  // one loop
  // Turns a node's move into a fade at its end (reduced motion); false when it is no move.
  virtual bool BecomeFade(double) { return false; }
  virtual bool IsSequence() const { return false; }
  double FullDuration() const;  // every loop; endless loops count once in a sequence
  double Span() const { return delay + FullDuration(); }
  bool Endless() const { return loops < 0 && !inSequence; }

  void GotoElapsed(double newElapsed, bool silent = false);
  void KillNow(bool complete);
  void KillSilently();
  // Kills nested tweens matching the predicate; returns how many.
  virtual int KillNested(const std::function<bool(const TweenCore&)>& match, bool complete,
                         bool silent);
  virtual bool HasNested(const std::function<bool(const TweenCore&)>& match) const;

 protected:
  virtual void Startup() {}
  // Renders the position inside the current loop (0..Duration, yoyo already applied).
  virtual void Render(double position) = 0;
  // A new loop begins (not for the first).
  virtual void BeginLoop() {}
  // Returns to the state before it ever started rendering in this loop (sequences rewind).
  virtual void ResetForRestart() {}
  // The tween died, completed or not: undo whatever it borrowed (a flight's fade).
  virtual void Release() {}

  void Fire(const std::function<void()>& fn, bool silent) {
    if (!silent && fn && !killed) fn();
  }

 private:
  void RenderLoop(int loop, double local);
};

}  // namespace engine::detail
