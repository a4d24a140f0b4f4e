/*
 * Announces the newest number in the dealing table together with its half and its double, then has
 * the game screen report which number left play. Start fills the three blocks from the table.
 * Continue closes the popup and schedules the notice, which is built from the table's lowest entry
 * when the delay ends.
 */
#include "screen/G00204.h"

#include "board/M002.h"
#include "engine/Ease.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PrefStore.h"
#include "engine/PrefabRegistry.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "progress/AudioManager.h"
#include "progress/Configs.h"
#include "progress/StaticsAndConstants.h"
#include "screen/G002.h"
#include "screen/G00201.h"
#include "screen/G00205.h"
#include "shell/DialogManager.h"

G00204* G00204::Open(engine::Node* parent) {
  engine::Node* node = engine::World::Current().Prefabs().Instantiate(kPrefab, parent);
  if (node == nullptr) return nullptr;
  DialogManager::GetInstance()->show(node, false, "sound_eff_popup");
  engine::Log::Info("Analytics: block added, lowest number " +
                    StaticsAndConstants::LowestGeneratedNumber());
  return node->GetComponent<G00204>();
}

// The coefficient counts in steps of 1000 per magnitude. Halving coefficient 1 at magnitude 1
// would give 0.5, so it becomes 500 at magnitude 0. At magnitude 0 there is no lower step, and the
// plain product is returned.
BigNum G00204::Half(const BigNum& number) {
  if (number.coefficient * 0.5 < 1 && number.magnitude > 0)
    return BigNum(number.coefficient * 1000 * 0.5, number.magnitude - 1);
  return number * 0.5;
}

// Picks the entry with the highest ID, whatever order the table is iterated in. An empty table
// gives 2.
BigNum G00204::DealtNumber() {
  const auto& table = Configs::TLifes2();
  const TLife* last = nullptr;
  for (const auto& [key, entry] : table) {
    if (last == nullptr || entry.ID > last->ID) last = &entry;
  }
  return last ? last->Number : BigNum(2);
}

// The counterpart of DealtNumber: the entry with the smallest ID, or 2 when the table is empty.
BigNum G00204::LowestNumber() {
  const auto& table = Configs::TLifes2();
  const TLife* first = nullptr;
  for (const auto& [key, entry] : table) {
    if (first == nullptr || entry.ID < first->ID) first = &entry;
  }
  return first ? first->Number : BigNum(2);
}

void G00204::Start() {
  UpdateTexts(DealtNumber());
}

void G00204::UpdateTexts(const BigNum& number) {
  if (currentAdded) currentAdded->setNum(number);
  if (nextAdded) nextAdded->setNum(number * 2);
  if (prevAdded) {
    prevAdded->setNum(Half(number));
    // The half is shown from 128 upward: 128 shows 64 beside it, while for 64 the block is hidden.
    prevAdded->GetNode()->SetActive(!(number < BigNum(128)));
  }
}

void G00204::Continue() {
  if (m_closing) return;
  m_closing = true;
  DialogManager::GetInstance()->Close();
  // The notice follows from the screen, which outlives this popup.
  G002* screen = G002::GetInstance();
  engine::Node* bind = screen ? screen->GetNode() : nullptr;
  engine::DelayedCall(
      static_cast<float>(kNoticeDelay),
      [] {
        // The screen is looked up when the delay ends, not captured at the click, so without a
        // live screen no notice appears.
        G002* game = G002::GetInstance();
        G00205* notice = game ? game->RemoveOldNumber(LowestNumber()) : nullptr;
        if (notice == nullptr) return;
        engine::Node* node = notice->GetNode();
        // Switching the node off and on forces a change of active state even if it was already
        // active.
        node->SetActive(false);
        node->SetActive(true);
        // The notice starts at half size, overshoots to 1.1 in 0.2 seconds and settles at 1.0 in
        // another 0.1.
        node->SetLocalScale(0.5f);
        engine::Sequence grow = engine::Sequence::Create();
        grow.Append(engine::DoScale(node, 1.1f, 0.2f).SetEase(engine::Ease::InOutBack));
        grow.Append(engine::DoScale(node, 1.0f, 0.1f).SetEase(engine::Ease::InOutBack));
        grow.SetTarget(node);
        AudioManager::GetInstance()->PlayEffect("sound_eff_popup");
      },
      bind);
}
