/*
 * Loads configuration first, then starts the profile, the two progress managers and the timer, in
 * a fixed order.
 */
#include "ProgressFixture.h"

#include "progress/AchievementProgress.h"
#include "progress/DailyTasks.h"
#include "progress/DayChangeTimer.h"
#include "progress/DesignData.h"
#include "progress/PlayerProfile.h"

void ProgressWorld::Start() {
  DesignData::LoadConfig();
  PlayerProfile::GetInstance().Init();
  AchievementProgress::Initialize();
  DailyTasks::Initialize();
  DayChangeTimer::Initialize();
}
