#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Ease.h"
#include "engine/Math.h"

namespace engine {

class FadingGroup;
class Image;
class Node;
class Object;
class Text;

namespace detail {
class TweenCore;
}

enum class LoopType {
  Restart,      // every loop starts again from the start values
  Yoyo,         // every other loop plays back toward the start
  Incremental,  // every loop continues from where the last one ended
};

// A handle to one tween or sequence run by the world's TweenManager. Tweens start playing on the
// first frame after they are made (after their delay) and are killed when they complete unless
// SetAutoKill(false). The start value is read when the tween starts, so a tween made now moves
// from wherever the node is by then. A tween is bound to the node it animates (a sequence to its
// target, when set): when that node is destroyed, the tween dies without calling back. Timing: a
// tween made at game time T with delay d and duration D completes on the first frame at which the
// game time reaches T + d + D. Handles are cheap to copy; calls on a dead tween do nothing.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : m_core(std::move(core)) {}

  bool Valid() const { return static_cast<bool>(m_core); }
  bool IsActive() const;  // alive: not killed, not completed-and-killed
  bool IsPlaying() const;
  bool IsComplete() const;
  bool IsBackwards() const;
  float Duration(bool includeLoops = true) const;  // without the delay; -1 for endless loops
  float Elapsed(bool includeLoops = true) const;   // without the delay
  int CompletedLoops() const;

  Tween& SetEase(Ease ease);
  Tween& SetEase(std::function<float(float)> curve);
  Tween& SetDelay(float seconds);
  // loops: how many times it plays, -1 for ever.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // The end value is taken as an offset from the start value.
  Tween& SetRelative(bool relative = true);
  // Kill-by-target and IsTweening identity; for a sequence also the node it is bound to.
  Tween& SetTarget(Object* target);
  // The owner of the callbacks (a component, usually the caller): when it is destroyed the tween
  // dies without calling back, so the callbacks may use the owner freely.
  Tween& BindTo(const Object* owner);
  Tween& SetId(std::string id);
  Tween& SetAutoKill(bool autoKill);
  // Runs on real time (ignores the time scale).
  Tween& SetUpdate(bool ignoreTimeScale);
  // Marks a node's move as a flight across the screen. With reduced motion (asked of the tween
  // manager now) it becomes a short fade instead: the node is put at the end when the tween
  // starts and fades in over kFlightFadeSeconds, which becomes its duration. Call it before the
  // tween joins a sequence; on anything but a move of a node it does nothing.
  Tween& AsFlight();
  static constexpr float kFlightFadeSeconds = 0.15f;

  Tween& OnStart(std::function<void()> fn);
  Tween& OnUpdate(std::function<void()> fn);
  Tween& OnStepComplete(std::function<void()> fn);
  Tween& OnComplete(std::function<void()> fn);
  Tween& OnKill(std::function<void()> fn);
  Tween& OnRewind(std::function<void()> fn);

  // With complete the tween jumps to its end first and calls its completion.
  void Kill(bool complete = false);
  void Complete();
  void Pause();
  void Play();
  void TogglePause();
  void PlayForward();
  // Plays from the current position back to the start, where it pauses (OnRewind).
  void PlayBackwards();
  void Restart(bool includeDelay = true);
  void Rewind();
  // Jumps to a position (seconds, loops included, delay excluded).
  void Goto(float position, bool andPlay = false);

  detail::TweenCore* Core() const { return m_core.get(); }
  const std::shared_ptr<detail::TweenCore>& Shared() const { return m_core; }
  bool operator==(const Tween& o) const { return m_core == o.m_core; }

 protected:
  std::shared_ptr<detail::TweenCore> m_core;
};

// A timeline of tweens and callbacks that plays as one tween. Tweens added to it stop being
// independent: their own delays shift them on the timeline, endless loops count as one loop.
class Sequence : public Tween {
 public:
  Sequence() = default;  // empty handle
  // A new sequence in the current world.
  static Sequence Create();

  Sequence& Append(Tween tween);
  // At the start time of the last appended or inserted tween.
  Sequence& Join(Tween tween);
  Sequence& Prepend(Tween tween);
  Sequence& Insert(float atTime, Tween tween);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atTime, std::function<void()> fn);
};

// --- tween factories (the node's world runs them)
Tween DoMove(Node* node, Vec3 worldTarget, float duration);
Tween DoMoveX(Node* node, float worldX, float duration);
Tween DoMoveY(Node* node, float worldY, float duration);
Tween DoLocalMove(Node* node, Vec3 localTarget, float duration);
Tween DoLocalMoveX(Node* node, float localX, float duration);
Tween DoLocalMoveY(Node* node, float localY, float duration);
Tween DoLocalMoveZ(Node* node, float localZ, float duration);
Tween DoAnchorPos(Node* node, Vec2 anchoredTarget, float duration);
Tween DoScale(Node* node, Vec3 target, float duration);
Tween DoScale(Node* node, float uniform, float duration);
Tween DoScaleX(Node* node, float x, float duration);
Tween DoScaleY(Node* node, float y, float duration);
Tween DoSize(Node* node, Vec2 target, float duration);
// Rotation about z in degrees, world or local; no shortest-path wrapping (-56.5 goes there).
Tween DoRotate(Node* node, float degrees, float duration);
Tween DoLocalRotate(Node* node, float degrees, float duration);
// Oscillates around the start rotation with decaying strength and returns to it; uses punch.z.
// vibrato: oscillations over the duration; elasticity 0..1: how far it swings back past start.
Tween DoPunchRotation(Node* node, Vec3 punch, float duration, int vibrato = 10,
                      float elasticity = 1);
Tween DoPunchScale(Node* node, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DoPunchPosition(Node* node, Vec3 punch, float duration, int vibrato = 10,
                      float elasticity = 1);
Tween DoFade(Image* image, float alpha, float duration);
Tween DoFade(Text* text, float alpha, float duration);
Tween DoFade(FadingGroup* group, float alpha, float duration);
Tween DoColor(Image* image, Color target, float duration);
Tween DoColor(Text* text, Color target, float duration);
Tween DoFillAmount(Image* image, float target, float duration);
// A float from `from` to `to` handed to setter each frame; bound to `bind` (may be null).
Tween DoValue(float from, float to, float duration, std::function<void(float)> setter,
              Node* bind = nullptr);
// A timer: does nothing for `duration` and then completes (a delayed call when given OnComplete).
Tween DelayedCall(float duration, std::function<void()> fn, Node* bind = nullptr);

// --- the current world's tweens by target
int KillTweens(const Object* target, bool complete = false);
bool IsTweening(const Object* target);

}  // namespace engine
