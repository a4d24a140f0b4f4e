#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Event.h"
#include "progress/GameTypes.h"

// The event hub through which the game's managers tell screens that something changed (gems,
// experience, tasks, achievements, the record, skins, options), without holding references to
// them; messages between screens are the shell's (ShellEvents). The lists belong to the current
// world (a fresh world starts with empty lists); screen objects add their listeners when they start
// and remove them when destroyed.
class EventHub {
 public:
  using GemEvent = core::Event<int32_t, bool, int32_t, AnimGemPosition>;
  using IntEvent = core::Event<int32_t>;
  using BoolEvent = core::Event<bool>;
  using VoidEvent = core::Event<>;
  using MaxScoreEvent = core::Event<const std::vector<std::string>&>;

  // (number, isPlayAni, gemsForAnim, pos): gems were added.
  static GemEvent& GemsGained();
  // (number): gems were spent.
  static IntEvent& GemsSpent();
  // (isLevelUp): experience changed; raised with true once more after a level-up.
  static BoolEvent& AddExpHandle();
  // (id): progress of task id changed.
  static IntEvent& OnRefreshTaskHandle();
  // (type): progress of achievement chain type changed.
  static IntEvent& AchievementsChanged();
  // (array): the best-score record text changed, split into its pieces.
  static MaxScoreEvent& OnRefreshMaxScoreHandle();
  // The skin in use changed; raised directly by PlayerProfile::SetLocalSkinID.
  static VoidEvent& DoTransformSkin();
  // (skin): the free trial of that skin ended at the change of day.
  static IntEvent& SkinTrialEnded();
  // One of the player's options (PlayOptions) changed; raised directly by its setter.
  static VoidEvent& PlayOptionsChanged();

  // While holding, the progress announcements (gems, experience, tasks, achievements, best
  // score) are kept instead of raised, and TakeHeld hands them over in order: a command applied
  // at once lets its announcements show with the step that caused them.
  static void Hold(bool on);
  static bool IsHolding();
  static std::vector<std::function<void()>> TakeHeld();

  static void EmitGemsGained(int32_t number, bool isPlayAni, int32_t gemsForAnim,
                             AnimGemPosition pos);
  static void EmitGemsSpent(int32_t number);
  static void EmitAddExpHandle(bool isLevelUp);
  static void EmitRefreshTaskHandle(int32_t id);
  static void EmitAchievementsChanged(int32_t id);
  static void EmitRefreshMaxScoreHandle(const std::vector<std::string>& array);
};
