// The program finds its assets by itself: beside it in an installed tree, or where
// UPMERGE_ASSETS_DIR says; without them it names every place it looked at and exits 1, while the
// commands that need no assets still work.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/RunProgram.h"
#include "engine/Resources.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable of the test process for one scope (RunProgram reads UPMERGE_BIN).
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (m_old) {
      ::setenv(m_name, m_old->c_str(), 1);
    } else {
      ::unsetenv(m_name);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* m_name;
  std::optional<std::string> m_old;
};

class AssetLookup : public testing::Test {
 protected:
  // Only the place under test may hold assets: the XDG data folders point at empty folders.
  std::vector<std::string> Environment(std::vector<std::string> extra = {}) const {
    extra.push_back("XDG_DATA_HOME=" + (m_temp / "no-data-home").string());
    extra.push_back("XDG_DATA_DIRS=" + (m_temp / "no-data-dirs").string());
    return extra;
  }
  RunResult Sim(const std::vector<std::string>& env) const {
    return RunProgram(
        {"--data-dir", (m_temp / "data").string(), "sim", "--seed", "1", "--drop", "3"}, env);
  }
  void CopyAssetsTo(const fs::path& dir) const {
    fs::create_directories(dir.parent_path());
    fs::copy(engine::Resources::DefaultAssetsDir(), dir, fs::copy_options::recursive);
  }

  TempDir m_temp{"upmerge-assets"};
};

TEST_F(AssetLookup, AnInstalledTreeFindsTheAssetsBesideTheProgram) {
  const fs::path root = m_temp / "root";
  fs::create_directories(root / "usr/bin");
  fs::copy_file(std::getenv("UPMERGE_BIN"), root / "usr/bin/upmerge");
  CopyAssetsTo(root / "usr/share/upmerge/assets");
  ScopedVariable program("UPMERGE_BIN", (root / "usr/bin/upmerge").string());

  const RunResult played = Sim(Environment());
  EXPECT_EQ(played.exitCode, 0) << played.err;
  EXPECT_NE(played.out.find("\"move\":1"), std::string::npos) << played.out;

  // Taken away, the same tree names where it looked, the place beside the program first.
  fs::remove_all(root / "usr/share/upmerge/assets");
  const RunResult missing = Sim(Environment());
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(missing.out.empty()) << missing.out;
  const std::string beside = (root / "usr/share/upmerge/assets").string();
  const std::string home = (m_temp / "no-data-home/upmerge/assets").string();
  const std::string system = (m_temp / "no-data-dirs/upmerge/assets").string();
  for (const std::string& place : {beside, home, system})
    EXPECT_NE(missing.err.find("  " + place + "\n"), std::string::npos) << missing.err;
  EXPECT_LT(missing.err.find(beside), missing.err.find(home)) << missing.err;
  EXPECT_NE(missing.err.find("UPMERGE_ASSETS_DIR"), std::string::npos) << missing.err;
}

TEST_F(AssetLookup, TheOverrideIsTheOnlyPlaceLookedAtWhenSet) {
  const fs::path chosen = m_temp / "chosen assets";
  CopyAssetsTo(chosen);
  const RunResult played = Sim(Environment({"UPMERGE_ASSETS_DIR=" + chosen.string()}));
  EXPECT_EQ(played.exitCode, 0) << played.err;

  // Without the design data it is refused, though the build's own assets are beside the program.
  fs::remove(chosen / "Config/Player.json");
  const fs::path shot = m_temp / "shot.png";
  const RunResult refused =
      RunProgram({"--screenshot", shot.string()}, {"UPMERGE_ASSETS_DIR=" + chosen.string()});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.err.find("share/upmerge/assets"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("  " + chosen.string() + "\n"), std::string::npos) << refused.err;
  EXPECT_FALSE(fs::exists(shot));
}

TEST_F(AssetLookup, CommandsThatNeedNoAssetsRunWithout) {
  const std::vector<std::string> none = {"UPMERGE_ASSETS_DIR=" + (m_temp / "none").string()};
  const std::string data = (m_temp / "data").string();
  EXPECT_EQ(RunProgram({"--version"}, none).exitCode, 0);
  const RunResult help = RunProgram({"--help"}, none);
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("UPMERGE_ASSETS_DIR"), std::string::npos) << help.out;
  EXPECT_EQ(RunProgram({"--data-dir", data, "prefs", "set", "k", "v"}, none).exitCode, 0);
  const RunResult get = RunProgram({"--data-dir", data, "prefs", "get", "k"}, none);
  EXPECT_EQ(get.exitCode, 0) << get.err;
  EXPECT_EQ(get.out, "v\n");
  EXPECT_EQ(Sim(none).exitCode, 1);
}

}  // namespace
