#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Tween.h"

namespace engine {

// A tween made once with the screen it belongs to (a panel's open animation) and then played
// forward or backwards on demand. The builder makes the tween for the node; it is built on first
// use (or at Start when autoPlay) and kept alive after it completes.
class TweenAnimation : public Component {
 public:
  using Builder = std::function<Tween(Node*)>;

  TweenAnimation() = default;
  TweenAnimation(std::string id, Builder builder, bool autoPlay = false)
      : m_id(std::move(id)), m_builder(std::move(builder)), m_autoPlay(autoPlay) {}

  const std::string& GetId() const { return m_id; }
  void SetBuilder(Builder builder);
  Tween GetTween();

  void PlayForward();
  void PlayBackwards();
  void Restart();
  void Rewind();
  void Pause();

  // Plays backwards every animation with that id on the node or below; returns how many.
  static int PlayBackwardsById(Node* root, std::string_view id);
  static int PlayForwardById(Node* root, std::string_view id);

  void Start() override;
  void OnDestroy() override;

 private:
  std::string m_id;
  Builder m_builder;
  bool m_autoPlay = false;
  Tween m_tween;
};

}  // namespace engine
