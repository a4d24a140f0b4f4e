// Checks of the shipped design data (assets/Config/*.json and the clips they name) against what
// the game needs of it: the shape the table reader fills, the numbering the lookups rely on, and
// every text, sound, task and achievement that the source code refers to. Reads the JSON directly,
// so a fault in the data is reported here and not as odd behaviour somewhere in the game.
// Owner: design data.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Resources.h"

#ifndef UPMERGE_SOURCE_DIR
#error "UPMERGE_SOURCE_DIR must point at src/"
#endif

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kAssets = engine::Resources::DefaultAssetsDir();
const fs::path kSource = UPMERGE_SOURCE_DIR;

const std::vector<std::string> kLanguageColumns = {"L_ZH_CN", "L_ZH_TW", "L_EN", "L_ID",
                                                   "L_HI",    "L_PT",    "L_JP", "L_RU"};

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The table's records; an unreadable table fails the calling test and gives an empty list.
json LoadTable(const std::string& name) {
  const fs::path path = kAssets / "Config" / (name + ".json");
  if (!fs::exists(path)) {
    ADD_FAILURE() << path << " is missing";
    return json::array();
  }
  json table = json::parse(ReadText(path), nullptr, false);
  if (table.is_discarded() || !table.is_array()) {
    ADD_FAILURE() << path << " is not a JSON array";
    return json::array();
  }
  return table;
}

double BigValue(const json& big) {
  return big.at("coefficient").get<double>() * std::pow(1000.0, big.at("magnitude").get<int>());
}

std::string RecordName(const std::string& table, const json& record) {
  std::string id = record.contains("ID") ? record["ID"].dump() : "?";
  return table + " ID " + id;
}

// Every file of src/ with its text, read once per test program.
const std::vector<std::pair<fs::path, std::string>>& SourceFiles() {
  static const std::vector<std::pair<fs::path, std::string>> files = [] {
    std::vector<std::pair<fs::path, std::string>> found;
    for (const auto& entry : fs::recursive_directory_iterator(kSource)) {
      const auto ext = entry.path().extension();
      if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) {
        found.emplace_back(entry.path(), ReadText(entry.path()));
      }
    }
    return found;
  }();
  return files;
}

// Every match of group 1 of pattern in src/, with one file where it was seen.
std::map<std::string, fs::path> FindInSource(const std::regex& pattern) {
  std::map<std::string, fs::path> found;
  for (const auto& [path, text] : SourceFiles()) {
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) {
      found.emplace((*it)[1].str(), path);
    }
  }
  return found;
}

// ---------------------------------------------------------------------------------------------
// Shape: the members of every record, as the reader fills them.

enum class Kind { Int, Text, Big };

struct TableShape {
  std::string name;
  std::map<std::string, Kind> fields;
  bool textIds;  // ID is text rather than an integer
};

const std::vector<TableShape> kShapes = {
    {"Player",
     {{"ID", Kind::Int}, {"Lv", Kind::Int}, {"Exp", Kind::Int}, {"Item", Kind::Int}},
     false},
    {"Life", {{"ID", Kind::Int}, {"Number", Kind::Big}, {"Percent", Kind::Int}}, false},
    {"Life2", {{"ID", Kind::Int}, {"Number", Kind::Big}, {"Percent", Kind::Int}}, false},
    {"Achive",
     {{"ID", Kind::Int},
      {"Type", Kind::Int},
      {"Next", Kind::Int},
      {"Value", Kind::Big},
      {"Item", Kind::Int},
      {"Title", Kind::Text},
      {"Desc", Kind::Text}},
     false},
    {"Task",
     {{"ID", Kind::Int}, {"Value", Kind::Big}, {"Item", Kind::Int}, {"Desc", Kind::Text}},
     false},
    {"Activity", {{"ID", Kind::Int}, {"Item", Kind::Int}, {"Desc", Kind::Text}}, false},
    {"Sound", {{"ID", Kind::Text}, {"Type", Kind::Int}, {"Path", Kind::Text}}, true},
    {"Language",
     {{"ID", Kind::Text},
      {"L_ZH_CN", Kind::Text},
      {"L_ZH_TW", Kind::Text},
      {"L_EN", Kind::Text},
      {"L_ID", Kind::Text},
      {"L_HI", Kind::Text},
      {"L_PT", Kind::Text},
      {"L_JP", Kind::Text},
      {"L_RU", Kind::Text}},
     true},
};

void PrintTo(const TableShape& shape, std::ostream* out) {
  *out << shape.name;
}

class DesignTableShape : public testing::TestWithParam<TableShape> {};

// A misspelt or mistyped member is not an error to the reader: the field silently keeps its
// default (a weight of 0, an empty text), so every member is checked here.
TEST_P(DesignTableShape, EveryRecordHasExactlyTheReaderFieldsWithTheirTypes) {
  const TableShape& shape = GetParam();
  const json table = LoadTable(shape.name);
  ASSERT_FALSE(table.empty()) << shape.name << " has no records";

  std::set<std::string> ids;
  for (const json& record : table) {
    ASSERT_TRUE(record.is_object()) << shape.name << ": record " << record.dump();
    const std::string where = RecordName(shape.name, record);
    for (const auto& [member, value] : record.items()) {
      EXPECT_TRUE(shape.fields.count(member)) << where << ": unknown member " << member;
    }
    for (const auto& [field, kind] : shape.fields) {
      ASSERT_TRUE(record.contains(field)) << where << ": missing " << field;
      const json& value = record[field];
      switch (kind) {
        case Kind::Int:
          EXPECT_TRUE(value.is_number_integer()) << where << ": " << field << " not an integer";
          if (value.is_number_integer()) {
            EXPECT_GE(value.get<int64_t>(), INT32_MIN) << where << ": " << field;
            EXPECT_LE(value.get<int64_t>(), INT32_MAX) << where << ": " << field;
          }
          break;
        case Kind::Text:
          EXPECT_TRUE(value.is_string()) << where << ": " << field << " not a text";
          break;
        case Kind::Big: {
          ASSERT_TRUE(value.is_object() && value.contains("coefficient") &&
                      value.contains("magnitude") && value.size() == 2)
              << where << ": " << field << " is not {coefficient, magnitude}";
          ASSERT_TRUE(value["coefficient"].is_number()) << where << ": " << field;
          ASSERT_TRUE(value["magnitude"].is_number_integer()) << where << ": " << field;
          // Written normalised, as the number type keeps it, so that the data reads the same
          // whether or not the reader normalises.
          const double c = std::fabs(value["coefficient"].get<double>());
          EXPECT_TRUE(c == 0.0 || (c >= 0.01 && c < 1000.0))
              << where << ": " << field << " coefficient " << c << " is not normalised";
          break;
        }
      }
    }
    // A second record with the same ID silently replaces the first.
    const std::string key =
        shape.textIds ? record["ID"].get<std::string>() : std::to_string(record["ID"].get<int>());
    EXPECT_TRUE(ids.insert(key).second) << shape.name << ": ID " << key << " appears twice";
  }
}

INSTANTIATE_TEST_SUITE_P(AllTables, DesignTableShape, testing::ValuesIn(kShapes),
                         [](const testing::TestParamInfo<TableShape>& shape) {
                           return shape.param.name;
                         });

// ---------------------------------------------------------------------------------------------
// Levels.

TEST(DesignLevels, LevelsOneTo120WithGrowingExperienceAndRewards) {
  const json table = LoadTable("Player");
  std::map<int, json> byLevel;
  for (const json& row : table)
    byLevel[row.at("ID").get<int>()] = row;

  ASSERT_EQ(byLevel.size(), 120u);
  EXPECT_EQ(byLevel.begin()->first, 1);
  EXPECT_EQ(byLevel.rbegin()->first, 120);  // the level cap reads the row of 120
  int previousExp = 0;
  for (const auto& [level, row] : byLevel) {
    EXPECT_EQ(row.at("Lv").get<int>(), level) << "level " << level;
    const int exp = row.at("Exp").get<int>();
    EXPECT_GT(exp, previousExp) << "level " << level << " is not harder than the one before";
    EXPECT_GT(row.at("Item").get<int>(), 0) << "level " << level << " pays no gems";
    previousExp = exp;
  }
}

// ---------------------------------------------------------------------------------------------
// Next-number ladders: looked up by "1".."N", drawn by weight in file order.

class DesignLifeTable : public testing::TestWithParam<std::string> {};

TEST_P(DesignLifeTable, RowsNumberedFromOneWithPositiveWeightsAndADoublingLadder) {
  const json table = LoadTable(GetParam());
  ASSERT_FALSE(table.empty());
  int expectedId = 1;
  int previousWeight = INT32_MAX;
  double expectedNumber = 2.0;
  for (const json& row : table) {
    EXPECT_EQ(row.at("ID").get<int>(), expectedId) << GetParam() << ": gap or reordering";
    const int weight = row.at("Percent").get<int>();
    EXPECT_GT(weight, 0) << GetParam() << " row " << expectedId << " can never be drawn";
    // Small numbers are the common ones; a larger number never outweighs a smaller one.
    EXPECT_LE(weight, previousWeight) << GetParam() << " row " << expectedId;
    // The stored numbers (replaced for Life2 at load) still show the ladder they stand for.
    EXPECT_DOUBLE_EQ(BigValue(row.at("Number")), expectedNumber)
        << GetParam() << " row " << expectedId;
    previousWeight = weight;
    expectedNumber *= 2.0;
    ++expectedId;
  }
}

INSTANTIATE_TEST_SUITE_P(BothLadders, DesignLifeTable, testing::Values("Life", "Life2"),
                         [](const testing::TestParamInfo<std::string>& table) {
                           return table.param;
                         });

// ---------------------------------------------------------------------------------------------
// Achievements, tasks, login days.

TEST(DesignAchievements, EachTypeIsOneChainOfGrowingTargets) {
  const json table = LoadTable("Achive");
  std::map<int, json> byId;
  std::map<int, int> firstOfType;  // the reader starts each chain at the first row of its type
  std::map<int, int> rowsOfType;
  for (const json& row : table) {
    const int id = row.at("ID").get<int>();
    const int type = row.at("Type").get<int>();
    byId[id] = row;
    firstOfType.emplace(type, id);
    ++rowsOfType[type];
    EXPECT_GE(type, 1) << "ID " << id << ": no initial progress exists for this type";
    EXPECT_LE(type, 6) << "ID " << id << ": no initial progress exists for this type";
    EXPECT_NE(id % 100, 0) << "ID " << id << " has no icon entry";
    EXPECT_GT(row.at("Item").get<int>(), 0) << "ID " << id << " pays no gems";
  }
  for (const auto& [type, first] : firstOfType) {
    std::set<int> visited;
    double previous = -1.0;
    for (int id = first; id != 0;) {
      ASSERT_TRUE(byId.count(id)) << "type " << type << ": Next points at missing ID " << id;
      ASSERT_TRUE(visited.insert(id).second) << "type " << type << ": chain loops at " << id;
      const json& row = byId[id];
      EXPECT_EQ(row.at("Type").get<int>(), type) << "ID " << id << " is linked from another type";
      const double target = BigValue(row.at("Value"));
      EXPECT_GT(target, previous) << "ID " << id << " is not harder than the step before";
      previous = target;
      id = row.at("Next").get<int>();
    }
    EXPECT_EQ(static_cast<int>(visited.size()), rowsOfType[type])
        << "type " << type << " has steps that its chain never reaches";
  }
  // Level progress starts at 1: a first target of 1 would be complete on a new install.
  if (firstOfType.count(1)) {
    EXPECT_GT(BigValue(byId[firstOfType[1]].at("Value")), 1.0);
  }
}

TEST(DesignTasks, TasksHavePositiveTargetsAndRewards) {
  for (const json& row : LoadTable("Task")) {
    const std::string where = RecordName("Task", row);
    EXPECT_GT(BigValue(row.at("Value")), 0.0) << where << " would be complete at once";
    EXPECT_GT(row.at("Item").get<int>(), 0) << where << " pays no gems";
  }
}

TEST(DesignLoginDays, SevenDaysEachWithAReward) {
  const json table = LoadTable("Activity");
  std::set<int> days;
  for (const json& row : table) {
    days.insert(row.at("ID").get<int>());
    EXPECT_GT(row.at("Item").get<int>(), 0) << RecordName("Activity", row);
  }
  EXPECT_EQ(days, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
}

// ---------------------------------------------------------------------------------------------
// Texts.

std::map<std::string, json> LanguageById() {
  std::map<std::string, json> rows;
  for (const json& row : LoadTable("Language"))
    rows[row.at("ID").get<std::string>()] = row;
  return rows;
}

std::set<std::string> Placeholders(const std::string& text) {
  static const std::regex placeholder(R"(\{\d+\})");
  std::set<std::string> found;
  for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it) {
    found.insert(it->str());
  }
  return found;
}

TEST(DesignTexts, EveryTextIsTranslatedInEveryColumn) {
  static const std::regex idForm("TXT_NO_[0-9]{5}");
  const auto rows = LanguageById();
  ASSERT_FALSE(rows.empty());
  std::map<std::string, int> copiedFromEnglish;
  for (const auto& [id, row] : rows) {
    EXPECT_TRUE(std::regex_match(id, idForm)) << id << " is not a text identifier";
    const std::string english = row.value("L_EN", "");
    for (const std::string& column : kLanguageColumns) {
      const std::string text = row.value(column, "");
      EXPECT_FALSE(text.empty()) << id << " has no " << column << " text";
      // A missing or extra {0} in one language shows a raw brace or drops the value.
      EXPECT_EQ(Placeholders(text), Placeholders(english)) << id << " " << column;
      if (column != "L_EN" && text == english) ++copiedFromEnglish[column];
    }
  }
  // A few words are the same in some languages; a column pasted from English is not a translation.
  for (const auto& [column, copies] : copiedFromEnglish) {
    EXPECT_LT(copies * 10, static_cast<int>(rows.size()))
        << column << " repeats the English text in " << copies << " rows";
  }
}

TEST(DesignTexts, TextIdsNamedByTheTablesExist) {
  const auto rows = LanguageById();
  const std::vector<std::pair<std::string, std::vector<std::string>>> referencing = {
      {"Achive", {"Title", "Desc"}}, {"Task", {"Desc"}}, {"Activity", {"Desc"}}};
  for (const auto& [table, fields] : referencing) {
    for (const json& row : LoadTable(table)) {
      for (const std::string& field : fields) {
        const std::string id = row.at(field).get<std::string>();
        EXPECT_TRUE(rows.count(id))
            << RecordName(table, row) << ": " << field << " " << id << " has no text";
      }
    }
  }
}

TEST(DesignTexts, EveryTextIdInTheSourceHasATranslatedRow) {
  const auto rows = LanguageById();
  const auto used = FindInSource(std::regex("(TXT_NO_[0-9]{5})"));
  for (const auto& [id, file] : used) {
    const auto row = rows.find(id);
    if (row == rows.end()) {
      ADD_FAILURE() << id << " (used in " << file.filename() << ") has no language row";
      continue;
    }
    for (const std::string& column : kLanguageColumns) {
      EXPECT_FALSE(row->second.value(column, "").empty()) << id << " has no " << column << " text";
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Sounds.

TEST(DesignSounds, EveryClipOfTheSoundTableShips) {
  for (const json& row : LoadTable("Sound")) {
    const std::string path = row.at("Path").get<std::string>();
    ASSERT_FALSE(path.empty()) << RecordName("Sound", row);
    EXPECT_EQ(path.find(".."), std::string::npos) << path << " leaves the assets folder";
    const fs::path file = kAssets / path;
    const bool found = fs::is_regular_file(file) || fs::is_regular_file(file.string() + ".ogg") ||
                       fs::is_regular_file(file.string() + ".wav");
    EXPECT_TRUE(found) << RecordName("Sound", row) << ": " << file << " is missing";
    if (fs::is_regular_file(file)) {
      EXPECT_GT(fs::file_size(file), 44u) << file << " holds no sound";
    }
  }
}

TEST(DesignSounds, EverySoundIdInTheSourceHasARow) {
  std::set<std::string> ids;
  for (const json& row : LoadTable("Sound"))
    ids.insert(row.at("ID").get<std::string>());
  // Effects are played by identifier: "sound_..." literals anywhere, and whatever literal is
  // handed straight to the effect player.
  auto used = FindInSource(std::regex(R"re("(sound_[A-Za-z0-9_]+)")re"));
  used.merge(FindInSource(std::regex(R"re(PlayEffect\(\s*"([^"]+)")re")));
  for (const auto& [id, file] : used) {
    EXPECT_TRUE(ids.count(id)) << id << " (played in " << file.filename() << ") has no sound row";
  }
}

// ---------------------------------------------------------------------------------------------
// Goals: every task and achievement chain in the data must be advanced by something in the code.

// Integer constants of the source by name, then by the file stem that defines them
// ("kMergeBlocks" -> {"DailyTasks": 100101, "AchievementProgress": 2}).
std::map<std::string, std::map<std::string, std::set<long>>> SourceConstants() {
  std::map<std::string, std::map<std::string, std::set<long>>> constants;
  static const std::regex constant(R"(constexpr\s+[\w:]+\s+(\w+)\s*(?:=\s*|\{\s*)(\d+))");
  for (const auto& [path, text] : SourceFiles()) {
    for (std::sregex_iterator it(text.begin(), text.end(), constant), end; it != end; ++it) {
      constants[(*it)[1].str()][path.stem().string()].insert(std::stol((*it)[2].str()));
    }
  }
  return constants;
}

// The first arguments of the progress reports to owner ("DailyTasks" or "AchievementProgress"):
// literals and constants, in the forms "DailyTasks::GetInstance().Add(x, ...)" and
// "store.Add(DailyTasks::kX, ...)".
std::set<long> ReportedTypes(const std::string& owner) {
  const auto constants = SourceConstants();
  const std::regex viaOwner(owner + R"(\b[^;{}]*?(?:\.|->)Add\(\s*(?:(\w+)::)?(\w+))");
  const std::regex viaConstant(R"((?:\.|->)Add\(\s*()" + owner + R"()::(\w+))");
  std::set<long> types;
  auto take = [&](const std::string& qualifier, const std::string& arg) {
    if (std::all_of(arg.begin(), arg.end(), [](unsigned char c) { return std::isdigit(c); })) {
      types.insert(std::stol(arg));
      return;
    }
    const auto named = constants.find(arg);
    if (named == constants.end()) return;  // a variable: not a fixed goal
    for (const std::string& scope : {qualifier, owner}) {
      if (auto it = named->second.find(scope); it != named->second.end()) {
        types.insert(it->second.begin(), it->second.end());
        return;
      }
    }
    for (const auto& [stem, values] : named->second)
      types.insert(values.begin(), values.end());
  };
  for (const auto& [path, text] : SourceFiles()) {
    for (const std::regex* pattern : {&viaOwner, &viaConstant}) {
      for (std::sregex_iterator it(text.begin(), text.end(), *pattern), end; it != end; ++it) {
        take((*it)[1].str(), (*it)[2].str());
      }
    }
  }
  return types;
}

struct GoalTable {
  std::string table;
  std::string owner;
  std::string idField;  // the task ID, or the chain's Type
};

void PrintTo(const GoalTable& goal, std::ostream* out) {
  *out << goal.table;
}

class DesignGoals : public testing::TestWithParam<GoalTable> {};

TEST_P(DesignGoals, EveryGoalInTheDataIsReportedByTheCode) {
  const GoalTable& goal = GetParam();
  const std::set<long> reported = ReportedTypes(goal.owner);
  if (reported.empty()) GTEST_SKIP() << "nothing reports to " << goal.owner << " yet";
  std::set<long> goals;
  for (const json& row : LoadTable(goal.table))
    goals.insert(row.at(goal.idField).get<long>());
  for (long id : goals) {
    EXPECT_TRUE(reported.count(id)) << goal.table << " " << goal.idField << " " << id
                                    << " is shown to the player but nothing advances it";
  }
}

INSTANTIATE_TEST_SUITE_P(TasksAndAchievements, DesignGoals,
                         testing::Values(GoalTable{"Task", "DailyTasks", "ID"},
                                         GoalTable{"Achive", "AchievementProgress", "Type"}),
                         [](const testing::TestParamInfo<GoalTable>& goal) {
                           return goal.param.table;
                         });

}  // namespace
