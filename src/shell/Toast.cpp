#include "shell/Toast.h"

#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "progress/Language.h"

void Toast::Init(const std::string& str, std::function<void()> finish) {
  if (text) {
    text->SetText(str);
    text->SetFont(Language::GetFont());
    // Reading time is real time: the game's animation speed does not shorten a toast.
    engine::DoFade(text, 0.0f, kFadeSeconds).SetDelay(kHoldSeconds).SetUpdate(true);
  }
  engine::Node* node = GetNode();
  auto done = [node = engine::Ref<engine::Node>(node), finish = std::move(finish)] {
    if (finish) finish();
    if (engine::Node* n = node.Get()) n->Destroy();
  };
  if (image) {
    // Opaque while it holds: a popup's buttons under the strip must not read through it, as if
    // the toast lay behind them.
    image->SetAlpha(1.0f);
    engine::DoFade(image, 0.0f, kFadeSeconds)
        .SetDelay(kHoldSeconds)
        .SetUpdate(true)
        .OnComplete(done);
  } else {
    engine::DelayedCall(kHoldSeconds + kFadeSeconds, done, node).SetUpdate(true);
  }
}

float Toast::Height() const {
  const engine::Node* holder = image ? image->GetNode() : GetNode();
  return holder->GetSize().y;
}

void Toast::MoveTo(int index, float duration) {
  const float y = (Height() + kGap) * static_cast<float>(index + 1);
  // A newer toast re-targets the move; the fades (on the image and text) keep running.
  engine::KillTweens(GetNode());
  engine::DoLocalMoveY(GetNode(), y, duration);
}
