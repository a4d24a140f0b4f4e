/*
 * Runs the built program with --screenshot on targets that run out of room, refuse the file or
 * accept it, then checks the exit code and, on failure, the error text. Each test has its own
 * temporary folder, so listing it afterwards shows both a lost picture and a stray leftover file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/FileSizeLimit.h"
#include "app/RunProgram.h"
#include "support/TempDir.h"

// A picture that cannot be written: the run fails with the reason, and whatever was under the
// name before is still there, whole.

namespace {

namespace fs = std::filesystem;

constexpr const char* kOldPicture = "the picture of an earlier run";

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Direct entries only, folders included, in the unspecified order of directory_iterator; an
// ordered match on the result is dependable only while one name is expected.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  return names;
}

std::vector<std::string> ShotArgs(const std::string& file) {
  return {"--screenshot", file, "--scene", "demo"};
}

TEST(ScreenshotWrite, ADiskThatFillsUpLeavesTheOldPictureAndSaysWhy) {
  TempDir dir("upmerge-shot-full");
  const fs::path shot = dir / "shot.png";
  // The unnamed stream closes at the end of this statement, so the old picture is on disk before
  // the program starts.
  std::ofstream(shot) << kOldPicture;
  RunResult run;
  {
    // Scoped to the run alone: the limit object is gone before the checks below read the folder.
    const FileSizeLimit limit(4096);
    run = RunProgram(ShotArgs(shot.string()));
  }
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_THAT(run.err, testing::HasSubstr("cannot write " + shot.string() + ": "));
  EXPECT_EQ(Contents(shot), kOldPicture);
  EXPECT_THAT(Names(dir.Path()), testing::ElementsAre("shot.png")) << "a temporary file was left";
}

TEST(ScreenshotWrite, PlacesThatTakeNoPictureFailWithTheReason) {
  TempDir dir("upmerge-shot-refused");
  fs::create_directory(dir / "folder");
  const struct {
    std::string file;
    const char* says;
  } cases[] = {
      {"/dev/full", "No space left on device"},
      {(dir / "folder").string(), "it is a directory"},
      {(dir / "missing" / "shot.png").string(), "No such file or directory"},
  };
  for (const auto& c : cases) {
    const RunResult run = RunProgram(ShotArgs(c.file));
    EXPECT_EQ(run.exitCode, 1) << c.file;
    EXPECT_THAT(run.err, testing::HasSubstr(c.says)) << c.file;
  }
  // The parent "missing" must not have been created on the way to the failure.
  EXPECT_THAT(Names(dir.Path()), testing::ElementsAre("folder"));
}

TEST(ScreenshotWrite, AGoodWriteReplacesTheOldPicture) {
  TempDir dir("upmerge-shot-replace");
  const fs::path shot = dir / "shot.png";
  std::ofstream(shot) << kOldPicture;
  const RunResult run = RunProgram(ShotArgs(shot.string()));
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The eight bytes are the PNG signature. A shorter file makes substr return less, which fails
  // the comparison instead of throwing.
  EXPECT_EQ(Contents(shot).substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_THAT(Names(dir.Path()), testing::ElementsAre("shot.png"));
}

}  // namespace
