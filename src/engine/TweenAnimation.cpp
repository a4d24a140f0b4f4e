/*
 * Builds a tween from a stored builder only when it is needed, then replays it on request. The
 * playback calls all go through GetTween, which runs the builder whenever the held handle is no
 * longer active, so a builder swapped in by SetBuilder takes effect at the next use.
 */
#include "engine/TweenAnimation.h"

#include "engine/Node.h"

namespace engine {

void TweenAnimation::SetBuilder(Builder builder) {
  m_tween.Kill();
  m_tween = {};
  m_builder = std::move(builder);
}

Tween TweenAnimation::GetTween() {
  if (!m_tween.IsActive() && m_builder) {
    m_tween = m_builder(GetNode());
    // With auto-kill left on, the first completion would end the tween and the next call would
    // build another.
    m_tween.SetAutoKill(false).SetId(m_id);
    // A new tween starts out playing, so without this merely fetching it would set it running.
    if (!m_autoPlay) m_tween.Pause();
  }
  return m_tween;
}

void TweenAnimation::PlayForward() {
  GetTween().PlayForward();
}
void TweenAnimation::PlayBackwards() {
  GetTween().PlayBackwards();
}
void TweenAnimation::Restart() {
  GetTween().Restart();
}
void TweenAnimation::Rewind() {
  GetTween().Rewind();
}
void TweenAnimation::Pause() {
  GetTween().Pause();
}

void TweenAnimation::Start() {
  if (m_autoPlay) GetTween().PlayForward();
}

void TweenAnimation::OnDestroy() {
  m_tween.Kill();
}

namespace {
template <class Fn>
int ForEachWithId(Node* root, std::string_view id, Fn fn) {
  if (!root) return 0;
  int n = 0;
  for (TweenAnimation* a : root->GetComponentsInChildren<TweenAnimation>(true))
    if (a->GetId() == id) {
      fn(*a);
      ++n;
    }
  return n;
}
}  // namespace

int TweenAnimation::PlayBackwardsById(Node* root, std::string_view id) {
  return ForEachWithId(root, id, [](TweenAnimation& a) { a.PlayBackwards(); });
}

int TweenAnimation::PlayForwardById(Node* root, std::string_view id) {
  return ForEachWithId(root, id, [](TweenAnimation& a) { a.PlayForward(); });
}

}  // namespace engine
