/*
 * Presents the highest number now dealt, between its half and its double, then brings up the
 * removed-number notice. Open creates the popup, puts it on the stack and reports the milestone;
 * Start fills the blocks from the live queue odds. The button, Confirm and Decline all end in
 * Continue, which closes the popup and schedules the notice. The notice reads the lowest number
 * from the same table, so both ends of the range have one source.
 */
#include "screen/NumberAddedPopup.h"

#include "board/BoardModel.h"
#include "engine/Ease.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PrefStore.h"
#include "engine/PrefabRegistry.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "progress/AnalyticsSink.h"
#include "progress/AudioManager.h"
#include "progress/DesignData.h"
#include "progress/StoredFlags.h"
#include "screen/BlockView.h"
#include "screen/GameScreen.h"
#include "screen/NumberHalf.h"
#include "screen/NumberRemovedNotice.h"
#include "shell/DialogStack.h"

NumberAddedPopup* NumberAddedPopup::Open(engine::Node* parent) {
  auto* popup = Create<NumberAddedPopup>(parent);
  if (!popup) return nullptr;
  popup->OpenOnStack("sound_eff_popup");
  engine::Log::Info("Analytics: block added, lowest number " +
                    StoredFlags::LowestGeneratedNumber());
  AnalyticsSink::Get().ReportMilestone(GameMilestone::BlockAdded,
                                       StoredFlags::LowestGeneratedNumber());
  return popup;
}

BigNum NumberAddedPopup::DealtNumber() {
  const auto& table = DesignData::LiveQueueOdds();
  const QueueOddsRow* last = nullptr;
  // Rows are compared by ID, so the order of the table does not matter. An empty table gives 2.
  for (const auto& [key, entry] : table) {
    if (last == nullptr || entry.ID > last->ID) last = &entry;
  }
  return last ? last->Number : BigNum(2);
}

BigNum NumberAddedPopup::LowestNumber() {
  const auto& table = DesignData::LiveQueueOdds();
  const QueueOddsRow* first = nullptr;
  for (const auto& [key, entry] : table) {
    if (first == nullptr || entry.ID < first->ID) first = &entry;
  }
  return first ? first->Number : BigNum(2);
}

void NumberAddedPopup::Awake() {
  GetWorld().SetLive(this);
}

void NumberAddedPopup::OnDestroy() {
  GetWorld().ClearLive(this);
}

void NumberAddedPopup::Start() {
  UpdateTexts(DealtNumber());
}

void NumberAddedPopup::UpdateTexts(const BigNum& number) {
  if (currentAdded) currentAdded->SetNumber(number);
  if (nextAdded) nextAdded->SetNumber(number * 2);
  if (prevAdded) {
    prevAdded->SetNumber(screen::Half(number));
    // The half is shown from 128 up: 128 gives 64, 128, 256, while 64 hides its half.
    prevAdded->GetNode()->SetActive(!(number < BigNum(128)));
  }
}

bool NumberAddedPopup::Confirm() {
  Continue();
  return true;
}

bool NumberAddedPopup::Decline() {
  Continue();
  return true;
}

void NumberAddedPopup::Continue() {
  // A second press would schedule a second notice.
  if (m_closing) return;
  m_closing = true;
  Close();
  // The notice follows from the screen, which outlives this popup.
  GameScreen* screen = GameScreen::GetInstance();
  engine::Node* bind = screen ? screen->GetNode() : nullptr;
  engine::DelayedCall(
      static_cast<float>(kNoticeDelay),
      [] {
        // This popup may be gone by now, so the callback captures nothing and looks the screen up
        // again. Without a screen no notice opens.
        GameScreen* game = GameScreen::GetInstance();
        NumberRemovedNotice* notice =
            game ? NumberRemovedNotice::RemoveOldNumber(LowestNumber()) : nullptr;
        if (notice == nullptr) return;
        engine::Node* node = notice->GetNode();
        node->SetActive(false);
        node->SetActive(true);
        node->SetLocalScale(0.5f);
        // The notice grows from half size past full size to 1.1, then settles at 1.
        engine::Sequence grow = engine::Sequence::Create();
        grow.Append(engine::DoScale(node, 1.1f, 0.2f).SetEase(engine::Ease::InOutBack));
        grow.Append(engine::DoScale(node, 1.0f, 0.1f).SetEase(engine::Ease::InOutBack));
        grow.SetTarget(node);
        AudioManager::GetInstance()->PlayEffect("sound_eff_popup");
      },
      bind);
}
