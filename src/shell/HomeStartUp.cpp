#include "shell/HomeStartUp.h"

#include <string>

#include "engine/Clock.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "progress/AchievementProgress.h"
#include "progress/AdService.h"
#include "progress/AudioManager.h"
#include "progress/DailyTasks.h"
#include "progress/DayChangeTimer.h"
#include "progress/DesignData.h"
#include "progress/Language.h"
#include "progress/LargeTextScale.h"
#include "progress/LoginData.h"
#include "progress/PlayerProfile.h"
#include "shell/ActivityDialog.h"
#include "shell/Popups.h"
#include "shell/SaveTroubleNotice.h"
#include "shell/SkinTrialNotice.h"
#include "shell/VideoGateService.h"

namespace {

void Step(std::string_view name) {
  engine::Log::Info("Start-up: " + std::string(name));
}

}  // namespace

void HomeStartUp::Awake() {
  engine::World& world = GetWorld();
  world.GetClock().SetTargetFrameRate(kFrameRate);
  world.GetInput().SetMultiTouch(false);

  // Each step reads what the ones before it made: the profile its level table, the stores the
  // profile, the timer's missed change of day the task store.
  Step(kTables);
  DesignData::LoadConfig();
  Step(kProfile);
  PlayerProfile::GetInstance().Init();
  Step(kAchievements);
  AchievementProgress::Initialize();
  Step(kTasks);
  DailyTasks::Initialize();
  // Before the timer: its change of day advances the calendar.
  Step(kLogin);
  LoginData::Initialize();
  Step(kTimer);
  SkinTrialNotice::Follow();  // before the first change of day
  ActivityDialog::OfferAtChangeOfDay();
  DayChangeTimer::Initialize();
  Step(kRewardVideoGate);
  VideoGateService::Get().InitializeRewardVideoGate();

  Language::GetInstance();
  LargeTextScale::Follow();
  if (AudioManager* audio = AudioManager::GetInstance()) audio->Init();
  // A store that cannot save says so on screen for as long as it cannot.
  SaveTroubleNotice::FollowStore(world.Prefs());
}

void HomeStartUp::Start() {
  AdService::Get().ShowBanner();
  // A claimable login day is offered as the home screen opens (never on the install day).
  Popups::ShowLoginRewards();
}

void HomeStartUp::Update(float) {
  DayChangeTimer::GetInstance().Update(engine::World::Current().GetClock().UnscaledDeltaTime());
}
