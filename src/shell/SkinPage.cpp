/*
 * Draws the skin cards from the player's skin statuses and acts on their buttons. Refresh derives
 * each card's look from PlayerProfile, so the page keeps no skin state of its own. A click either
 * puts the skin in use at once or goes through SkinUnlockPopup, whose success callback does the
 * same and redraws.
 */
#include "shell/SkinPage.h"

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/PrefabRegistry.h"
#include "engine/World.h"
#include "progress/EventHub.h"
#include "progress/GameTypes.h"
#include "progress/Language.h"
#include "progress/PlayerProfile.h"
#include "shell/DialogStack.h"
#include "shell/LayoutKit.h"
#include "shell/ShellEvents.h"
#include "shell/SkinUnlockPopup.h"

namespace {

// What a card's button says and how it looks, by the picture its status mark shows.
struct ButtonLook {
  const char* textId;
  engine::Color color;
};
// Indexed by the same picture number as m_sprites, so the order of the two tables must stay in
// step.
constexpr ButtonLook kButtonLooks[] = {
    {"TXT_NO_20009", layout::kGreen},   // owned: use
    {"TXT_NO_20010", layout::kGrey},    // in use
    {"TXT_NO_20008", layout::kOrange},  // locked: buy
};

}  // namespace

SkinPage* SkinPage::GetInstance() {
  auto* world = engine::World::TryCurrent();
  return world ? world->Live<SkinPage>() : nullptr;
}

void SkinPage::Awake() {
  GetWorld().SetLive(this);
  m_skinChanged = EventHub::DoTransformSkin().Subscribe([this] { Refresh(); });
}

void SkinPage::OnEnable() {
  Refresh();
  m_video.StopAttention();
  m_video.Refresh(this);
}

void SkinPage::Start() {
  // The first showing: the cards did not exist yet when the page was first enabled.
  Refresh();
  m_video.Refresh(this);
}

void SkinPage::Update(float dt) {
  m_video.Tick(this, dt);
}

void SkinPage::OnDestroy() {
  GetWorld().ClearLive(this);
}

void SkinPage::Refresh() {
  PlayerProfile& gm = PlayerProfile::GetInstance();
  const std::vector<int32_t> statuses = gm.GetSkinData();
  const int32_t inUse = gm.m_skinID;
  // Stops at the shorter list, so a page whose cards are not built yet draws nothing and a card
  // without a status is left as it was.
  for (std::size_t i = 0; i < m_items.size() && i < statuses.size(); ++i) {
    const Item& item = m_items[i];
    const bool locked = statuses[i] == static_cast<int32_t>(SkinStatus::Locked);
    // Locked is tested first and wins over being in use. With skin 1 in use and statuses Owned and
    // Locked, card 0 gets picture 1 and card 1 gets picture 2. A skin on trial counts as owned
    // here; only its note tells it apart.
    const std::size_t picture = locked ? 2 : (inUse == static_cast<int32_t>(i + 1) ? 1 : 0);
    if (item.img_status) {
      item.img_status->SetSprite(m_sprites[picture].sprite);
      item.img_status->SetColor(m_sprites[picture].color);
    }
    if (item.button) item.button->SetColor(kButtonLooks[picture].color);
    if (item.label) item.label->SetText(kButtonLooks[picture].textId);
    if (item.trialNote)
      item.trialNote->SetActive(statuses[i] == static_cast<int32_t>(SkinStatus::OnTrial));
    if (item.price) item.price->SetActive(locked);
  }
}

void SkinPage::OnClickSkin(int32_t id) {
  PlayerProfile& gm = PlayerProfile::GetInstance();
  const std::vector<int32_t> statuses = gm.GetSkinData();
  if (id < 1 || static_cast<std::size_t>(id) > statuses.size()) return;
  // Anything but Locked may be worn, so a skin on trial is put on without opening the popup.
  if (statuses[static_cast<std::size_t>(id - 1)] != static_cast<int32_t>(SkinStatus::Locked)) {
    gm.SetLocalSkinID(id);
    Refresh();
    return;
  }
  OpenUnlock(id);
}

void SkinPage::OpenUnlock(int32_t id) {
  auto* popup = Popup::Create<SkinUnlockPopup>();
  if (!popup) return;
  popup->Load(id);
  // The popup may outlive the page. The skin is put in use either way, and the weak reference only
  // decides whether there are still cards to redraw.
  popup->SetOnUnlockSuccess([ref = engine::Ref<SkinPage>(this)](int32_t skin) {
    PlayerProfile::GetInstance().SetLocalSkinID(skin);
    if (SkinPage* self = ref.Get()) self->Refresh();
  });
  popup->OpenOnStack(kPopupSound);
}

void SkinPage::OnClickReturn() {
  ShellEvents::RequestPage(HomePage::Main);
}

void SkinPage::OnClickVideo() {
  PageVideoButton::Play();
}
