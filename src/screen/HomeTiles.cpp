/*
 * Fills the number-tile slots with lambdas that act on the tile's BlockView and skip a tile
 * without one. A record plays as one sequence: fade out, swap the number, then pop to 1.15 and
 * back in 0.3 seconds.
 */
#include "screen/HomeTiles.h"

#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Tween.h"
#include "screen/BlockView.h"
#include "shell/NumberTiles.h"

namespace {

constexpr float kRecordPop = 1.15f;
constexpr float kRecordPopSeconds = 0.15f;

}  // namespace

void FillHomeTiles() {
  NumberTiles& tiles = NumberTiles::Get();
  tiles.show = [](engine::Node* tile, const BigNum& number) {
    if (auto* view = tile->GetComponent<BlockView>()) view->setNum(number);
  };
  tiles.playRecord = [](engine::Node* tile, const BigNum& number) {
    auto* view = tile->GetComponent<BlockView>();
    if (!view) return;
    engine::KillTweens(tile);
    tile->SetLocalScale(1);
    view->FadeIn();
    engine::Sequence record = view->FadeOut();
    // The lambda keeps a Ref and its own copy of the number, because it runs after this call has
    // returned.
    record.AppendCallback([ref = engine::Ref<BlockView>(view), number] {
      if (BlockView* live = ref.Get()) {
        live->setNum(number);
        live->FadeIn();
      }
    });
    record.Append(engine::DoScale(tile, kRecordPop, kRecordPopSeconds));
    record.Append(engine::DoScale(tile, 1.0f, kRecordPopSeconds));
    record.BindTo(view);
  };
}
