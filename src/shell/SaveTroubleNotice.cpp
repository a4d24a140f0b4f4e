#include "shell/SaveTroubleNotice.h"

#include <array>
#include <utility>

#include "engine/Clock.h"
#include "engine/Node.h"
#include "engine/SortingOverride.h"
#include "engine/Text.h"
#include "engine/World.h"
#include "progress/Language.h"
#include "shell/DialogStack.h"
#include "shell/LayoutKit.h"
#include "shell/ToastManager.h"

// Popups lift their effects less than a hundred above their layer; a toast may pass under the
// banner but never hide it.
static_assert(SaveTroubleNotice::kLayerOrder >= DialogStack::kLayerOrder + 100 &&
                  SaveTroubleNotice::kLayerOrder > ToastManager::kLayerOrder,
              "the banner draws above every popup and toast");

namespace {

constexpr std::array<std::pair<SaveTroubleNotice::Reason, const char*>, 6> kTexts{{
    {SaveTroubleNotice::Reason::ReadOnly, "TXT_NO_50053"},
    {SaveTroubleNotice::Reason::DiskFull, "TXT_NO_50054"},
    {SaveTroubleNotice::Reason::Locked, "TXT_NO_50055"},
    {SaveTroubleNotice::Reason::Io, "TXT_NO_50056"},
    {SaveTroubleNotice::Reason::InMemory, "TXT_NO_50057"},
    {SaveTroubleNotice::Reason::Repaired, "TXT_NO_50170"},
}};

constexpr float kHeight = 120;
constexpr float kMargin = 20;
constexpr float kBottomGap = 90;
// A warm red that reads as a warning on the night screen and on the cream cards alike.
constexpr layout::Color kBannerColor = layout::Color::FromRgb(0xB3261E);

}  // namespace

const char* SaveTroubleNotice::TextId(Reason reason) {
  for (const auto& [known, id] : kTexts) {
    if (known == reason) return id;
  }
  return "";
}

SaveTroubleNotice* SaveTroubleNotice::Shown() {
  return engine::World::Current().Live<SaveTroubleNotice>();
}

void SaveTroubleNotice::Show(Reason reason) {
  if (reason == Reason::None) return Hide();
  if (SaveTroubleNotice* shown = Shown()) return shown->Say(reason);

  auto& world = engine::World::Current();
  engine::Node* layer = layout::MakeStretch(world.PersistentRoot(), "SaveTrouble");
  layer->AddComponent<engine::SortingOverride>(kLayerOrder);
  engine::Node* banner = world.CreateNode("banner", layer);
  // At the foot of the screen: the top bar's score and gems stay in sight.
  banner->SetAnchors({0, 0}, {1, 0});
  banner->SetPivot({0.5f, 0});
  banner->SetSizeDelta({-2 * kMargin, kHeight});
  banner->SetAnchoredPosition({0, kBottomGap});
  layout::AddImage(banner, "pill", kBannerColor);

  auto* notice = layer->AddComponent<SaveTroubleNotice>();
  notice->m_label = layout::MakeLabel(banner, "text", TextId(reason), {1000, kHeight - 30}, {}, 40,
                                      layout::Color::White());
  notice->m_language = notice->m_label->GetNode()->GetComponent<LanguageComponent>();
  notice->Say(reason);
}

void SaveTroubleNotice::Hide() {
  SaveTroubleNotice* shown = Shown();
  if (!shown) return;
  // Gone for every caller from now on, though the node goes at the end of the frame.
  shown->GetWorld().ClearLive(shown);
  shown->GetNode()->Destroy();
}

void SaveTroubleNotice::Awake() {
  GetWorld().SetLive(this);
}

void SaveTroubleNotice::Update(float) {
  if (m_reason != Reason::Repaired) return;
  m_shownFor += GetWorld().GetClock().UnscaledDeltaTime();
  if (m_shownFor >= kRepairedSeconds) Hide();
}

void SaveTroubleNotice::OnDestroy() {
  GetWorld().ClearLive(this);
}

void SaveTroubleNotice::Say(Reason reason) {
  m_reason = reason;
  m_shownFor = 0;
  // Drawn at once: the store may have failed in the middle of a frame that shows the result.
  if (m_language) m_language->SetText(TextId(reason));
}

namespace {

// The world's hold on its store's trouble event.
struct StoreFollower {
  core::Subscription troubleChanged;
};

}  // namespace

SaveTroubleNotice::Reason SaveTroubleNotice::ReasonOf(const engine::PrefStore::Trouble& trouble) {
  using Kind = engine::PrefStore::Trouble::Kind;
  switch (trouble.kind) {
    case Kind::None:
      return Reason::None;
    case Kind::ReadOnly:
      return Reason::ReadOnly;
    case Kind::Full:
      return Reason::DiskFull;
    case Kind::Locked:
      return Reason::Locked;
    case Kind::Io:
      return Reason::Io;
    case Kind::InMemory:
      return Reason::InMemory;
  }
  return Reason::Io;
}

void SaveTroubleNotice::FollowStore(engine::PrefStore& store) {
  const Reason reason = ReasonOf(store.CurrentTrouble());
  Show(reason == Reason::None && store.LastRepair().happened ? Reason::Repaired : reason);
  engine::World::Current().Instance<StoreFollower>().troubleChanged =
      store.TroubleChanged.Subscribe(
          [](const engine::PrefStore::Trouble& trouble) { Show(ReasonOf(trouble)); });
}
