#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/PrefStore.h"

namespace engine {
class Text;
}
class LanguageComponent;

// The banner across the top of the screen telling the player that progress cannot be saved, and
// why, in the current language. It stays above every popup and toast, and across popups and
// scene loads, until Hide (the store works again). At most one per world, on a layer of its own
// under the persistent root, made by the first Show; presses go through it to the game.
class SaveTroubleNotice : public engine::Component {
 public:
  // Repaired: the store was damaged and rebuilt from what could be read; unlike the others it
  // passes by itself (kRepairedSeconds), as nothing stands in the way of saving.
  enum class Reason { None, ReadOnly, DiskFull, Locked, Io, InMemory, Repaired };

  static constexpr double kRepairedSeconds = 8;

  static constexpr int kLayerOrder = 250;

  // Shows the banner for reason, or replaces the one shown; Reason::None hides it.
  static void Show(Reason reason);
  // Shows the store's trouble now (or that it was repaired at its open) and from then on follows
  // it, until the world ends.
  static void FollowStore(engine::PrefStore& store);
  static Reason ReasonOf(const engine::PrefStore::Trouble& trouble);
  static void Hide();
  // The banner shown, or null.
  static SaveTroubleNotice* Shown();

  // The text id the banner says for reason; empty for Reason::None.
  static const char* TextId(Reason reason);

  void Awake() override;
  void Update(float dt) override;
  void OnDestroy() override;

  Reason GetReason() const { return m_reason; }
  engine::Text* Label() const { return m_label; }

 private:
  void Say(Reason reason);

  Reason m_reason = Reason::None;
  double m_shownFor = 0;
  engine::Text* m_label = nullptr;
  LanguageComponent* m_language = nullptr;
};
