// The design-data tables: the shipped resources as the game reads them, the next-number table
// following the stored lowest number, and damaged or missing resources in a scratch assets folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "ProgressFixture.h"
#include "engine/Resources.h"
#include "progress/DesignData.h"
#include "progress/StoredKeys.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  // Binary mode hands over the file's bytes unchanged, so line endings and a byte order mark are
  // not altered on the way.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts the records by parsing the shipped file directly, so the expected size does not come from
// the reader under test. Malformed JSON makes parse throw, which fails the calling test.
std::size_t ArrayLength(const char* table) {
  const auto json = nlohmann::json::parse(ReadFile(fs::path(engine::Resources::DefaultAssetsDir()) /
                                                   "Config" / (std::string(table) + ".json")));
  return json.size();
}

// The ProgressWorld base is built before this constructor's body runs, so LoadConfig already has a
// world to read from.
class ShippedConfigs : public ProgressWorld {
 protected:
  ShippedConfigs() { DesignData::LoadConfig(); }
};

TEST_F(ShippedConfigs, EveryTableIsReadWhole) {
  // The fixture's own load ran before this recorder existed, so the tables are loaded a second
  // time to catch any errors.
  LogRecorder log;
  DesignData::LoadConfig();
  // The streamed message is evaluated only when the expectation fails, so front() is never called
  // on an empty list.
  EXPECT_TRUE(log.errors.empty()) << log.errors.front();
  // A skipped record or a repeated ID would leave the table smaller than the file's array, so
  // equal sizes rule out both.
  EXPECT_EQ(DesignData::Levels().Size(), ArrayLength("Player"));
  EXPECT_EQ(DesignData::QueueOdds().Size(), ArrayLength("Life"));
  EXPECT_EQ(DesignData::LiveQueueOdds().Size(), ArrayLength("Life2"));
  EXPECT_EQ(DesignData::Achievements().Size(), ArrayLength("Achive"));
  EXPECT_EQ(DesignData::Tasks().Size(), ArrayLength("Task"));
  EXPECT_EQ(DesignData::LoginDays().Size(), ArrayLength("Activity"));
  EXPECT_EQ(DesignData::Sounds().Size(), ArrayLength("Sound"));
  EXPECT_EQ(DesignData::Texts().Size(), ArrayLength("Language"));

  // Fields arrive by name, large numbers from their coefficient and magnitude.
  const LevelRow* top = DesignData::Levels().Find("120");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->Lv, 120);
  EXPECT_GT(top->Exp, 0);
  // Find accepts a number here and the text "120" above; both forms reach rows whose ID is a
  // number in the file.
  const AchievementRow* first = DesignData::Achievements().Find(101);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Type, 1);
  EXPECT_FALSE(first->Title.empty());
  EXPECT_GT(first->Value, BigNum(0));
  const TextRow* play = DesignData::Texts().Find("TXT_NO_10001");
  ASSERT_NE(play, nullptr);
  EXPECT_FALSE(play->L_EN.empty());
  EXPECT_FALSE(play->L_RU.empty());
  const SoundRow* button = DesignData::Sounds().Find("sound_eff_button");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->Path.empty());
}

TEST_F(ShippedConfigs, LookupsAreExactAndCaseSensitive) {
  // Keys match as exact text: "012" is not reduced to "12", although level 12 has a row.
  EXPECT_EQ(DesignData::Levels().Find("012"), nullptr);
  // One past the highest level, 120.
  EXPECT_EQ(DesignData::Levels().Find(121), nullptr);
  EXPECT_EQ(DesignData::Texts().Find("txt_no_10001"), nullptr);
  EXPECT_FALSE(DesignData::Sounds().Contains("SOUND_EFF_BUTTON"));
}

TEST_F(ShippedConfigs, NextNumberTableFollowsTheStoredLowestNumber) {
  // Reads the first four rows afresh on each call, so the same lambda shows the table after every
  // reload.
  auto numbers = [] {
    std::vector<std::string> out;
    for (std::size_t i = 1; i <= 4; ++i)
      out.push_back(DesignData::LiveQueueOdds().At(std::to_string(i)).Number.ToString());
    return out;
  };
  EXPECT_EQ(numbers(), (std::vector<std::string>{"2", "4", "8", "16"}));
  Prefs().SetString(StoredKeys::LowestNumber, "64");
  // The Number column is filled from the stored value during this load, each row doubling the one
  // before: a lowest number of 64 gives row 4 the value 64 * 2 * 2 * 2 = 512.
  DesignData::LoadLiveQueueOdds();
  EXPECT_EQ(numbers(), (std::vector<std::string>{"64", "128", "256", "512"}));
  Prefs().SetString(StoredKeys::LowestNumber, "1.024K");
  DesignData::LoadLiveQueueOdds();
  EXPECT_EQ(numbers(), (std::vector<std::string>{"1.024K", "2.048K", "4.096K", "8.192K"}));
  // The first table keeps its own numbers.
  EXPECT_EQ(DesignData::QueueOdds().At("1").Number.ToString(), "2");
  // A new game deletes the stored value before reloading.
  Prefs().DeleteKey(StoredKeys::LowestNumber);
  // With the key gone, the ladder starts from 2 again.
  DesignData::LoadLiveQueueOdds();
  EXPECT_EQ(numbers(), (std::vector<std::string>{"2", "4", "8", "16"}));
}

// Text without a number, zero, a negative value and a bare suffix must all fall back to 2. Row 3
// is checked as well, 2 * 2 * 2 = 8, to show that the whole ladder is built on the fallback and
// not just its first row.
TEST_F(ShippedConfigs, UnusableStoredLowestNumberCountsAsTwo) {
  for (const char* stored : {"", "abc", "0", "-8", "K"}) {
    Prefs().SetString(StoredKeys::LowestNumber, stored);
    DesignData::LoadLiveQueueOdds();
    EXPECT_EQ(DesignData::LiveQueueOdds().At("1").Number, BigNum(2)) << '"' << stored << '"';
    EXPECT_EQ(DesignData::LiveQueueOdds().At("3").Number, BigNum(8)) << '"' << stored << '"';
  }
}

// A scratch assets folder holding whatever files a test writes.
class ScratchAssets {
 public:
  ScratchAssets() {
    // The process id separates test programs running at the same time; the counter separates the
    // folders made within one program.
    static int counter = 0;
    m_dir = fs::temp_directory_path() /
            ("upmerge-progress-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    // Process ids are reused, so a folder left behind by an earlier run may carry the same name
    // and must not lend its files to this test.
    fs::remove_all(m_dir);
    fs::create_directories(m_dir / "Config");
  }
  ~ScratchAssets() { fs::remove_all(m_dir); }
  void Write(const std::string& table, const std::string& text) const {
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // any loader opens it.
    std::ofstream(m_dir / "Config" / (table + ".json"), std::ios::binary) << text;
  }
  std::string Dir() const { return m_dir.string(); }

 private:
  fs::path m_dir;
};

// A base class and not a member of the fixture: bases are built before members, in the order
// listed. The folder therefore exists when DamagedConfigs passes assets->Dir() to ProgressWorld,
// and it outlives that world.
struct ScratchHolder {
  std::unique_ptr<ScratchAssets> assets = std::make_unique<ScratchAssets>();
};

// A world whose assets folder is the scratch folder (made first, removed last).
class DamagedConfigs : protected ScratchHolder, public ProgressWorld {
 protected:
  DamagedConfigs() : ProgressWorld(assets->Dir()) {}
};

TEST_F(DamagedConfigs, MissingOrMalformedResourcesLeaveOnlyTheirTableEmpty) {
  // Player and Sound are valid and act as the control: they must load although the tables around
  // them fail. Life2, Activity and Language are never written, which covers missing files.
  assets->Write("Player", R"([{"ID": 1, "Lv": 1, "Exp": 40, "Item": 20}])");
  assets->Write("Life", "[{\"ID\": 1, \"Number\": {\"coefficient\": 2, \"magnitude\": 0}");
  assets->Write("Achive", R"({"ID": 101})");
  assets->Write("Task", "");
  assets->Write("Sound", R"([{"ID": "a", "Path": "audio/a"}])");
  LogRecorder log;
  DesignData::LoadConfig();
  EXPECT_EQ(DesignData::Levels().Size(), 1u);
  EXPECT_EQ(DesignData::Sounds().Size(), 1u);
  EXPECT_TRUE(DesignData::QueueOdds().Empty());      // cut short
  EXPECT_TRUE(DesignData::Achievements().Empty());   // not an array
  EXPECT_TRUE(DesignData::Tasks().Empty());          // empty text
  EXPECT_TRUE(DesignData::LiveQueueOdds().Empty());  // missing
  EXPECT_TRUE(DesignData::Texts().Empty());
  for (const char* table : {"Config/Life", "Config/Achive", "Config/Task", "Config/Life2",
                            "Config/Activity", "Config/Language"})
    EXPECT_TRUE(log.ErrorMentions(table)) << table;
  EXPECT_FALSE(log.ErrorMentions("Config/Player"));
}

TEST_F(DamagedConfigs, BadRecordsAndMembersAreSkippedOrKeepTheirDefaults) {
  assets->Write("Task", R"([
    {"ID": 100101, "Value": {"coefficient": 150, "magnitude": 0}, "Item": 20, "Desc": "TXT_NO_30101"},
    "not a record",
    {"ID": 100102, "Value": "lots", "Item": "twenty", "Desc": 7, "Extra": true},
    {"ID": 100104, "Value": "1.024K", "Item": 3.0},
    {"ID": 100105, "Value": 3, "Item": 99999999999}
  ])");
  LogRecorder log;
  DesignData::LoadTasks();
  // Of the five records only the bare string is dropped. A record with unusable members keeps its
  // row, and those members keep their defaults.
  ASSERT_EQ(DesignData::Tasks().Size(), 4u);
  const TaskRow& bad = DesignData::Tasks().At("100102");
  EXPECT_EQ(bad.Value, BigNum(0));
  EXPECT_EQ(bad.Item, 0);
  EXPECT_EQ(bad.Desc, "");
  // A big number may be written as an object, as text with a suffix or as a plain number; 1.024K
  // is 1.024 * 1000 = 1024. An integer member also accepts 3.0, since it has no fraction.
  EXPECT_EQ(DesignData::Tasks().At("100104").Value, BigNum(1024));
  EXPECT_EQ(DesignData::Tasks().At("100104").Item, 3);
  EXPECT_EQ(DesignData::Tasks().At("100105").Value, BigNum(3));
  EXPECT_EQ(DesignData::Tasks().At("100105").Item, 0);  // beyond 32 bits
  EXPECT_EQ(DesignData::Tasks().At("100101").Value, BigNum(150));
  // Counting from zero, the bare string is record 1.
  EXPECT_TRUE(log.ErrorMentions("record 1"));
  EXPECT_TRUE(log.ErrorMentions("\"Item\""));
  EXPECT_TRUE(log.ErrorMentions("\"Desc\""));
}

TEST_F(DamagedConfigs, LaterDuplicateReplacesTheEarlierRowInItsPlace) {
  assets->Write("Activity", R"([
    {"ID": 2, "Item": 1}, {"ID": 1, "Item": 5}, {"ID": 2, "Item": 9}
  ])");
  DesignData::LoadActivity();
  ASSERT_EQ(DesignData::LoginDays().Size(), 2u);
  EXPECT_EQ(DesignData::LoginDays().At("2").Item, 9);
  // Iteration follows first appearance, so "2" still leads although its values now come from the
  // third record. A table sorted by key would begin with "1".
  EXPECT_EQ(DesignData::LoginDays().begin()->first, "2");
}

TEST_F(DamagedConfigs, GapInTheNextNumberRowsIsLoggedAndTheRestFilled) {
  assets->Write("Life2",
                R"([{"ID": 1, "Percent": 5}, {"ID": 2, "Percent": 5}, {"ID": 4, "Percent": 1}])");
  // The loader numbers rows 1 up to the row count, here 3. Rows 1 and 2 get 2 and 4, row 3 is not
  // found and is logged, and row 4 is never reached, so its Number stays 0.
  LogRecorder log;
  DesignData::LoadLiveQueueOdds();
  EXPECT_EQ(DesignData::LiveQueueOdds().At("1").Number, BigNum(2));
  EXPECT_EQ(DesignData::LiveQueueOdds().At("2").Number, BigNum(4));
  EXPECT_EQ(DesignData::LiveQueueOdds().At("4").Number, BigNum(0));  // beyond the row count
  EXPECT_TRUE(log.ErrorMentions("no row 3"));
}

TEST_F(DamagedConfigs, WrapperObjectAndByteOrderMarkAreRead) {
  // The three escaped bytes are the UTF-8 byte order mark, which has to be skipped before parsing.
  // The records sit in the wrapper's "Array" member instead of at the top level.
  assets->Write("Sound",
                "\xEF\xBB\xBF{\"Array\": [{\"ID\": \"s\", \"Type\": 2, \"Path\": \"audio/s\"}]}");
  DesignData::LoadSound();
  ASSERT_TRUE(DesignData::Sounds().Contains("s"));
  EXPECT_EQ(DesignData::Sounds().At("s").Type, 2);
}

// A plain TEST without a world, since GetJsonArray works on the text it is given and needs no
// assets folder.
TEST(ConfigJson, GetJsonArrayReadsRecordsByName) {
  const auto rows = DesignData::GetJsonArray<QueueOddsRow>(
      R"([{"ID": 3, "Number": {"coefficient": 1.5, "magnitude": 1}, "Percent": 7}, {}])");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].ID, 3);
  // The magnitude counts powers of a thousand: 1.5 * 1000^1 = 1500.
  EXPECT_EQ(rows[0].Number, BigNum(1500));
  EXPECT_EQ(rows[0].Percent, 7);
  EXPECT_EQ(rows[1].ID, 0);  // absent members keep their defaults
  EXPECT_EQ(rows[1].Number, BigNum(0));
  // Text that cannot be parsed yields an empty list and no exception.
  EXPECT_TRUE(DesignData::GetJsonArray<QueueOddsRow>("nonsense").empty());
}

}  // namespace
