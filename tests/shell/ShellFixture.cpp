/*
 * Builds a headless world for the shell's tests and gives them short ways to act on it and observe
 * it. The constructor makes the world first, sets the fake clock in it, loads the design data,
 * starts the profile and registers the prefabs last. Taps go through the world's input, and
 * effects are counted from the headless audio's record by clip path.
 */
#include "ShellFixture.h"

#include "board/BoardModel.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "progress/DesignData.h"
#include "progress/PlayerProfile.h"
#include "shell/Popup.h"
#include "shell/ShellPrefabs.h"
#include "shell/ShellTemplates.h"

ShellWorld::ShellWorld(core::LocalDateTime today) : wall(today) {
  world = std::make_unique<engine::World>(engine::WorldOptions{});
  wall.Install(world->GetClock());
  DesignData::LoadConfig();
  PlayerProfile::GetInstance().Init();
  RegisterShellPrefabs(world->Prefabs());
}

ShellWorld::~ShellWorld() {
  world.reset();
}

void ShellWorld::Tap(engine::Node* node) {
  const engine::Vec2 at = node->GetPosition().XY();
  world->GetInput().PointerDown(at);
  world->GetInput().PointerUp(at);
}

engine::Node* ShellWorld::MakePopup(const std::string& name) {
  engine::Node* node = world->CreateNode(name);
  node->SetSizeDelta({600, 400});
  node->AddComponent<Popup>();
  return node;
}

BoardModel& ShellWorld::OpenBoard() {
  engine::Node* screen = world->CreateNode("G002");
  BoardModel* board = screen->AddComponent<BoardModel>();
  Frame();
  return *board;
}

engine::HeadlessAudio& ShellWorld::Audio() {
  return *world->GetPlatform().HeadlessAudioOrNull();
}

int ShellWorld::ShotsOf(const std::string& soundId) {
  const SoundRow* row = DesignData::Sounds().Find(soundId);
  // An id without a row in the sound table counts as 0, the same as a sound that was not played.
  if (!row) return 0;
  int count = 0;
  for (const auto& shot : Audio().Shots())
    if (shot.clip == row->Path) ++count;
  return count;
}

bool Gone(const engine::Ref<engine::Node>& node) {
  return !node || node->IsDestroyed();
}
