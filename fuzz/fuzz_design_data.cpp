// Reading a design-data table from whatever its file holds: the first byte picks one of the eight
// tables, the rest is written as that table's file in a private copy of the assets folder and read
// through the game's own loader. Loading must never crash or hang; the table must hold exactly one
// row per distinct ID, in order of first appearance, each the last record given for that ID; and
// the code that reads the table (levels, chains, tasks, the next-number draw, sounds, texts) must
// survive it. The real file is put back afterwards, so every other table stays the shipped one.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <vector>

#include "board/BoardModel.h"
#include "core/Date.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "progress/AchievementProgress.h"
#include "progress/AudioManager.h"
#include "progress/DailyTasks.h"
#include "progress/DesignData.h"
#include "progress/Language.h"
#include "progress/PlayerProfile.h"
#include "progress/StoredKeys.h"

namespace fs = std::filesystem;

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

// Bitwise, so that two infinities match and nothing depends on the ordering rule.
bool SameBits(const BigNum& a, const BigNum& b) {
  return std::bit_cast<uint64_t>(a.coefficient) == std::bit_cast<uint64_t>(b.coefficient) &&
         a.magnitude == b.magnitude;
}

bool Same(const LevelRow& a, const LevelRow& b) {
  return std::tie(a.ID, a.Lv, a.Exp, a.Item) == std::tie(b.ID, b.Lv, b.Exp, b.Item);
}
// The live table rewrites the numbers of rows 1..n, so numbers are checked on their own.
bool Same(const QueueOddsRow& a, const QueueOddsRow& b) {
  return a.ID == b.ID && a.Percent == b.Percent;
}
bool Same(const AchievementRow& a, const AchievementRow& b) {
  return std::tie(a.ID, a.Type, a.Next, a.Item, a.Title, a.Desc) ==
             std::tie(b.ID, b.Type, b.Next, b.Item, b.Title, b.Desc) &&
         SameBits(a.Value, b.Value);
}
bool Same(const TaskRow& a, const TaskRow& b) {
  return std::tie(a.ID, a.Item, a.Desc) == std::tie(b.ID, b.Item, b.Desc) &&
         SameBits(a.Value, b.Value);
}
bool Same(const LoginDayRow& a, const LoginDayRow& b) {
  return std::tie(a.ID, a.Item, a.Desc) == std::tie(b.ID, b.Item, b.Desc);
}
bool Same(const SoundRow& a, const SoundRow& b) {
  return std::tie(a.ID, a.Type, a.Path) == std::tie(b.ID, b.Type, b.Path);
}
bool Same(const TextRow& a, const TextRow& b) {
  return std::tie(a.ID, a.L_ZH_CN, a.L_ZH_TW, a.L_EN, a.L_ID, a.L_HI, a.L_PT, a.L_JP, a.L_RU) ==
         std::tie(b.ID, b.L_ZH_CN, b.L_ZH_TW, b.L_EN, b.L_ID, b.L_HI, b.L_PT, b.L_JP, b.L_RU);
}

std::string Key(int32_t id) {
  return std::to_string(id);
}
const std::string& Key(const std::string& id) {
  return id;
}

// The loaded table against the records the same text gives: one row per distinct ID, first
// appearance decides the place, the last record decides the contents.
template <class T>
void CheckTable(const ConfigTable<T>& table, std::string_view text) {
  const std::vector<T> records = DesignData::GetJsonArray<T>(text, "fuzz");
  std::vector<std::string> order;
  for (const T& record : records) {
    const std::string key = Key(record.ID);
    bool seen = false;
    for (const std::string& k : order)
      seen = seen || k == key;
    if (!seen) order.push_back(key);
  }
  Check(table.Size() == order.size());
  std::size_t i = 0;
  for (const auto& [key, row] : table) {
    Check(i < order.size() && key == order[i++]);
    Check(Key(row.ID) == key && table.Find(key) == &row);
  }
  for (std::size_t r = 0; r < records.size(); ++r) {
    const T* row = table.Find(Key(records[r].ID));
    Check(row != nullptr);
    bool later = false;
    for (std::size_t s = r + 1; s < records.size(); ++s)
      later = later || Key(records[s].ID) == Key(records[r].ID);
    if (!later) Check(Same(*row, records[r]));
  }
}

struct Table {
  const char* file;  // below Config/
  void (*load)();
  void (*exercise)(engine::World&, std::string_view text);
};

void Levels(engine::World&, std::string_view text) {
  CheckTable(DesignData::Levels(), text);
  PlayerProfile& profile = PlayerProfile::GetInstance();
  profile.Init();
  for (int32_t gain : {1, 50, 100000, 2147483647}) {
    profile.AddExp(gain);
    Check(profile.lv >= 1);
    // One addition may climb past the top level; the next one brings it back.
    profile.AddExp(0);
    Check(profile.lv >= 1 && profile.lv <= PlayerProfile::kMaxLevel);
  }
}

void QueueOdds(engine::World&, std::string_view text) {
  CheckTable(DesignData::QueueOdds(), text);
}

// The live table's numbers follow the lowest number (2 in an empty store): row i deals
// lowest * 2^(i-1). A board drawing
// from it must keep dealing.
void LiveQueueOdds(engine::World& world, std::string_view text) {
  auto& table = DesignData::LiveQueueOdds();
  CheckTable(table, text);
  BigNum expected(2);
  for (std::size_t i = 1; i <= table.Size(); ++i, expected = expected * 2) {
    if (const QueueOddsRow* row = table.Find(static_cast<int>(i)))
      Check(SameBits(row->Number, expected));
  }

  world.Prefs().SetInt(StoredKeys::GameId, 0);
  engine::Node* screen = world.CreateNode("G002");
  BoardModel* board = screen->AddComponent<BoardModel>();
  world.Frame(0.02);
  for (int move = 0; move < 6; ++move)
    board->Drop(move % BoardModel::CONSTANT_MAP_COL);
  screen->Destroy();
  world.Frame(0.02);
}

void Achievements(engine::World&, std::string_view text) {
  CheckTable(DesignData::Achievements(), text);
  AchievementProgress& chains = AchievementProgress::GetInstance();
  AchievementProgress::Initialize();
  for (const auto& [key, row] : DesignData::Achievements()) {
    Check(chains.Has(row.Type));
    // Walks each chain a few steps, whatever its links.
    for (int step = 0; step < 4; ++step) {
      chains.Add(row.Type, BigNum(1, 30), true);
      chains.Collect(row.Type);
    }
  }
}

void Tasks(engine::World&, std::string_view text) {
  CheckTable(DesignData::Tasks(), text);
  DailyTasks& tasks = DailyTasks::GetInstance();
  DailyTasks::Initialize();
  for (const auto& [key, row] : DesignData::Tasks()) {
    Check(tasks.Has(row.ID));
    tasks.Add(row.ID, BigNum(1, 30), true);
    tasks.Collect(row.ID);
    Check(tasks.Get(row.ID).status == ProgressStatus::Collected ||
          !(tasks.Get(row.ID).value >= row.Value));
  }
  tasks.Reset();
}

void LoginDays(engine::World&, std::string_view text) {
  CheckTable(DesignData::LoginDays(), text);
}

void Sounds(engine::World&, std::string_view text) {
  CheckTable(DesignData::Sounds(), text);
  AudioManager* audio = AudioManager::GetInstance();
  audio->SetEffectSwitch(1);
  int played = 0;
  for (const auto& [key, row] : DesignData::Sounds()) {
    if (played++ == 8) break;
    audio->PlayEffect(key);
  }
}

void Texts(engine::World&, std::string_view text) {
  CheckTable(DesignData::Texts(), text);
  int read = 0;
  for (const auto& [key, row] : DesignData::Texts()) {
    if (read++ == 8) break;
    (void)Language::GetText(key);
    for (int32_t code : {Language::kChinese, Language::kEnglish, Language::kRussian, 99})
      (void)Language::Column(row, code);
  }
}

constexpr Table kTables[] = {
    {"Player", DesignData::LoadLevels, Levels},
    {"Life", DesignData::LoadQueueOdds, QueueOdds},
    {"Life2", DesignData::LoadLiveQueueOdds, LiveQueueOdds},
    {"Achive", DesignData::LoadAchievements, Achievements},
    {"Task", DesignData::LoadTasks, Tasks},
    {"Activity", DesignData::LoadActivity, LoginDays},
    {"Sound", DesignData::LoadSound, Sounds},
    {"Language", DesignData::LoadLanguage, Texts},
};

// A world reading a private copy of the shipped Config folder, made once; removed at exit.
struct Fixture {
  Fixture() {
    engine::Log::SetPrintLevel(engine::Log::Level::Error);
    std::string pattern = (fs::temp_directory_path() / "upmerge-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    dir = pattern;
    fs::create_directories(dir / "Config");
    for (const Table& table : kTables) {
      std::ifstream in(fs::path(engine::Resources::DefaultAssetsDir()) / "Config" /
                           (std::string(table.file) + ".json"),
                       std::ios::binary);
      shipped.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      Write(table.file, shipped.back());
    }
    engine::WorldOptions options;
    options.assetsDir = dir.string();
    options.seed = 1;
    world = std::make_unique<engine::World>(std::move(options));
    clock.Install(world->GetClock());
    DesignData::LoadConfig();
  }
  ~Fixture() {
    world.reset();
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }

  void Write(const char* file, std::string_view text) const {
    std::ofstream out(dir / "Config" / (std::string(file) + ".json"),
                      std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }

  fs::path dir;
  std::vector<std::string> shipped;  // by table, as kTables orders them
  engine::FakeWallClock clock{*core::LocalDateTime::Make(2026, 3, 10, 15, 0)};
  std::unique_ptr<engine::World> world;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static Fixture fixture;
  const std::size_t index = data[0] % std::size(kTables);
  const Table& table = kTables[index];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  fixture.world->Prefs().DeleteAll();
  fixture.Write(table.file, text);
  table.load();
  table.exercise(*fixture.world, text);

  fixture.Write(table.file, fixture.shipped[index]);
  table.load();
  return 0;
}
