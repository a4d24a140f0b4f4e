/*
 * Installs callbacks through which a starting home screen gets its game host and number tiles are
 * driven by the BlockView on them. LinkHomeScreen only stores them, so it must run before a home
 * screen starts. Tiles without a BlockView stay as they are.
 */
#include "screen/HomeLinks.h"

#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "screen/BlockView.h"
#include "screen/GameHost.h"
#include "shell/HomeScreen.h"
#include "shell/NumberTiles.h"

namespace {

constexpr float kRecordPop = 1.15f;
constexpr float kRecordPopSeconds = 0.15f;

}  // namespace

void LinkHomeScreen() {
  HomeScreen::Extensions().onStart = [](HomeScreen& home) { GameHost::Attach(home); };
  NumberTiles& tiles = NumberTiles::Get();
  tiles.show = [](engine::Node* tile, const BigNum& number) {
    if (auto* view = tile->GetComponent<BlockView>()) view->SetNumber(number);
  };
  tiles.playRecord = [](engine::Node* tile, const BigNum& number) {
    auto* view = tile->GetComponent<BlockView>();
    if (!view) return;
    // Stops a pop that is still running and puts back the scale it may have left, up to 1.15.
    engine::KillTweens(tile);
    tile->SetLocalScale(1);
    view->FadeIn();
    // The new number goes on once the fade has finished: a callback at the fade's end time
    // could run before its last step.
    view->FadeOut()
        .OnComplete([ref = engine::Ref<BlockView>(view), number] {
          // The tile can be gone when the fade ends; the reference then gives null.
          BlockView* live = ref.Get();
          if (!live) return;
          live->SetNumber(number);
          live->FadeIn();
          engine::Node* node = live->GetNode();
          engine::Sequence pop = engine::Sequence::Create();
          pop.Append(engine::DoScale(node, kRecordPop, kRecordPopSeconds));
          pop.Append(engine::DoScale(node, 1.0f, kRecordPopSeconds));
          pop.SetTarget(node).BindTo(live);
        })
        .BindTo(view);
  };
}
