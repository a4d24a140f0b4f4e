// Loading a saved game from whatever the save store holds: the input is split at newlines into
// the board text, the queue text, the score text, the highest and the lowest number texts, and a
// byte of flags (saved game present, guide finished). Opening the game screen on it must never
// crash or hang, must leave a board and a queue that the store can read again, and a few moves
// afterwards must keep every rule's invariant.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardModel.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/AchievementProgress.h"
#include "progress/DailyTasks.h"
#include "progress/DesignData.h"
#include "progress/PlayerProfile.h"
#include "progress/StoredKeys.h"

namespace {

engine::World& FuzzWorld() {
  static std::unique_ptr<engine::World> world = [] {
    engine::Log::SetPrintLevel(engine::Log::Level::Error);
    engine::WorldOptions options;
    options.seed = 1;
    auto made = std::make_unique<engine::World>(std::move(options));
    DesignData::LoadConfig();
    return made;
  }();
  return *world;
}

std::vector<std::string> Fields(std::string_view text) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (fields.size() < 6) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      fields.emplace_back(text.substr(start));
      break;
    }
    fields.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  fields.resize(6);
  return fields;
}

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// No column holds an empty cell above one of its blocks.
bool Settled(const BoardModel::MapData& cells) {
  for (int col = 0; col < BoardModel::CONSTANT_MAP_COL; ++col) {
    for (int row = 1; row < BoardModel::CONSTANT_MAP_ROW; ++row) {
      if (cells[row][col].IsZero() && !cells[row - 1][col].IsZero()) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::World& world = FuzzWorld();
  engine::PrefStore& prefs = world.Prefs();
  prefs.DeleteAll();
  const std::vector<std::string> f =
      Fields(std::string_view(reinterpret_cast<const char*>(data), size));
  const int flags = f[5].empty() ? 3 : static_cast<unsigned char>(f[5][0]);
  prefs.SetString(StoredKeys::OldGame, f[0]);
  prefs.SetString(StoredKeys::OldLife, f[1]);
  prefs.SetString(StoredKeys::OldScore, f[2]);
  prefs.SetString(StoredKeys::HighestNumber, f[3]);
  prefs.SetString(StoredKeys::LowestNumber, f[4]);
  prefs.SetInt(StoredKeys::GameId, (flags & 1) != 0 ? 2 : 0);
  prefs.SetInt(StoredKeys::GuideGame02, (flags & 2) != 0 ? 1 : 0);
  DesignData::LoadLiveQueueOdds();
  PlayerProfile::GetInstance().Init();
  AchievementProgress::Initialize();
  DailyTasks::Initialize();

  engine::Node* screen = world.CreateNode("G002");
  BoardModel* board = screen->AddComponent<BoardModel>();
  world.Frame(0.02);

  Check(BoardModel::MapFromText(prefs.GetString(StoredKeys::OldGame)).has_value());
  auto queue = BoardModel::QueueFromText(prefs.GetString(StoredKeys::OldLife));
  Check(queue.has_value() && (*queue)[2] > BigNum());
  for (int move = 0; move < 4; ++move) {
    const MoveReport report =
        board->Drop((move * 3 + static_cast<int>(size)) % BoardModel::CONSTANT_MAP_COL);
    for (int i = 0; i < BoardModel::kCellCount; ++i)
      Check(!(board->GetNumber(i) < BigNum()));
    if (!report.accepted) continue;
    // The move is stored whole: the store holds exactly the board the move ended on.
    Check(prefs.GetString(StoredKeys::OldGame) == BoardModel::MapToText(board->Map()));
    // Gravity packs every column against the top. (A stored board may come with holes; a move
    // without a merge runs no gravity and leaves them.)
    for (const MoveStep& step : report.steps) {
      if (step.kind == MoveStep::Kind::Settle) Check(Settled(step.board));
    }
    if (report.Merges() > 0) Check(Settled(board->Map()));
  }
  screen->Destroy();
  world.Frame(0.02);
  return 0;
}
