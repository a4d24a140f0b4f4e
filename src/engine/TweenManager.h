#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/Tween.h"

namespace engine {

class Clock;
class Node;
class Object;

// Runs the world's live tweens once per frame (after Update and the fixed steps) and keeps the
// bookkeeping by target and by bound node. Owned by the World.
class TweenManager {
 public:
  explicit TweenManager(const Clock& clock);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  void Update();

  // Tweens whose target is exactly `target` (a node, an image, ...). Returns how many died.
  int KillAll(const Object* target, bool complete = false);
  // Every tween bound to the node: its own and those of its components.
  int KillAllOn(const Node* node, bool complete = false);
  int KillById(std::string_view id, bool complete = false);
  int KillAll(bool complete = false);
  bool IsTweening(const Object* target, bool onlyPlaying = false) const;
  std::vector<Tween> TweensOf(const Object* target) const;
  int Count() const;
  // Tweens playing now, split into those that end by themselves and endless loops (ambient
  // pulses): a window can idle at a low rate when only the latter run. Delayed calls that only
  // wait are neither; they are counted by CountWaiting, as a window need not draw for them.
  int CountPlaying(bool endless) const;
  int CountWaiting() const;
  // Held, endless loops keep their place and do not advance (a still window stops drawing
  // them); the rest play on.
  void HoldEndless(bool held) { m_endlessHeld = held; }

  // The node is going away: its tweens die at once and never call back.
  void NodeDestroyed(const Node* node);
  // The same for any object: tweens targeting or bound to it die silently.
  void ObjectDestroyed(const Object* object);

  // Used by the tween factories.
  void Add(std::shared_ptr<detail::TweenCore> core);
  const Clock& GetClock() const { return m_clock; }
  // The easing of tweens made without SetEase.
  Ease DefaultEase() const { return m_defaultEase; }
  void SetDefaultEase(Ease ease) { m_defaultEase = ease; }
  // With reduced motion, punches made from now on hold still and flights (Tween::AsFlight)
  // become short fades at their end; their timing and callbacks stay, so sequences keep order.
  bool ReducedMotion() const { return m_reducedMotion; }
  void SetReducedMotion(bool on) { m_reducedMotion = on; }

 private:
  void Collect();

  const Clock& m_clock;
  std::vector<std::shared_ptr<detail::TweenCore>> m_tweens;
  int m_updating = 0;
  long long m_lastUpdatedFrame = 0;
  Ease m_defaultEase = Ease::OutQuad;
  bool m_reducedMotion = false;
  bool m_endlessHeld = false;
};

}  // namespace engine
