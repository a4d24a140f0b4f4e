#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Event.h"
#include "progress/GameTypes.h"

namespace engine {
class Node;
}

// The event hub through which managers tell screens that something changed, without holding
// references to them. The lists belong to the current world (a fresh world starts with empty
// lists); screen objects add their listeners when they start and remove them when destroyed.
class EventHub {
 public:
  using GemEvent = core::Event<int32_t, bool, int32_t, AnimGemPosition>;
  using IntEvent = core::Event<int32_t>;
  using BoolEvent = core::Event<bool>;
  using VoidEvent = core::Event<>;
  using UsePropsEvent = core::Event<bool, const std::vector<engine::Node*>&>;
  using PageButtonEvent = core::Event<const std::string&, int32_t>;
  using MaxScoreEvent = core::Event<const std::vector<std::string>&>;

  // (number, isPlayAni, gemsForAnim, pos): gems were added.
  static GemEvent& GemsGained();
  // (number): gems were spent.
  static IntEvent& GemsSpent();
  // (isLevelUp): experience changed; raised with true once more after a level-up.
  static BoolEvent& AddExpHandle();
  // A task row asks the home screen to go back to play.
  static VoidEvent& DoClickBottom();
  // A game is left for the home screen.
  static VoidEvent& DoGoHome();
  // (isDel, objs): the power-up panel used a power-up.
  static UsePropsEvent& DoUseProps();
  // (name, value): switch the home screen to a page.
  static PageButtonEvent& OnClickPageButtonHandle();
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
  static void EmitDoClickBottom();
  static void EmitDoGoHome();
  static void EmitDoUseProps(bool isDel, const std::vector<engine::Node*>& objs);
  static void EmitClickPageButtonHandle(const std::string& name, int32_t value);
  static void EmitRefreshTaskHandle(int32_t id);
  static void EmitAchievementsChanged(int32_t id);
  static void EmitRefreshMaxScoreHandle(const std::vector<std::string>& array);
};
