#include "ProgressFixture.h"

#include "progress/AchiveData.h"
#include "progress/Configs.h"
#include "progress/GM.h"
#include "progress/GlobalTimer.h"
#include "progress/TaskData.h"

void ProgressWorld::Start() {
  Configs::LoadConfig();
  GM::GetInstance().Init();
  AchiveData::Initialize();
  TaskData::Initialize();
  GlobalTimer::Initialize();
}
