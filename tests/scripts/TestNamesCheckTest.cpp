// scripts/check_test_names.sh over stand-in test programs that print a given case listing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct ListingCase {
  const char* name;
  const char* listing;   // what the program prints for --gtest_list_tests
  // Also decides the expected exit status: 0 for an empty report, 1 for any other.
  const char* reported;  // the script's output: empty when every case reads as words
};

// Without this googletest would print the struct as raw bytes, the very thing the script reports.
void PrintTo(const ListingCase& c, std::ostream* os) {
  *os << c.name;
}

class TestNamesCheck : public ::testing::TestWithParam<ListingCase> {};

TEST_P(TestNamesCheck, ReportsCasesNamedByIndexOrPrintedAsBytes) {
  const ListingCase& c = GetParam();
  TempDir dir("upmerge-names");
  // The expected reports begin with this file name.
  const fs::path program = dir / "test_fake";
  {
    std::ofstream out(program);
    // The quoted END stops the shell from expanding anything in the listing. Each listing must end
    // in a newline, or the closing END would not stand on a line of its own. The program ignores
    // its arguments and always prints the same text.
    out << "#!/bin/sh\ncat <<'END'\n" << c.listing << "END\n";
  }
  fs::permissions(program, fs::perms::owner_all, fs::perm_options::add);
  const std::string command =
      "bash '" UPMERGE_SCRIPTS_DIR "/check_test_names.sh' '" + program.string() + "' 2>&1";
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  // Stops here because fgets and pclose must not be given a null pipe.
  ASSERT_NE(pipe, nullptr);
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr)
    out += buffer;
  const int status = pclose(pipe);
  const std::string reported = c.reported;
  EXPECT_EQ(out, reported);
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, reported.empty() ? 0 : 1);
}

// Waits/0 is reported but Waits/Slow is not, although its value is 1: the name counts, not the
// parameter. Scale2 may end in a digit because it is not a bare index. In Sizes/0 the number
// belongs to a typed suite, whose cases carry no GetParam, so it passes.
INSTANTIATE_TEST_SUITE_P(
    Listings, TestNamesCheck,
    ::testing::Values(
        ListingCase{"PlainAndNamedCases",
                    "Plain.\n  Works\nKinds/Named.\n  Holds/Rotation  # GetParam() = Rotation\n"
                    "  Holds/Scale2  # GetParam() = (Scale, 2)\n",
                    ""},
        ListingCase{
            "AnIndexAsName",
            "Frames/Gate.\n  Waits/0  # GetParam() = 0.016\n  Waits/Slow  # GetParam() = 1\n",
            "test_fake: Frames/Gate.Waits/0: named by its index: give the suite a name "
            "generator\n"},
        ListingCase{"BytesAsParameter",
                    "Keys/Range.\n  Reads/gems  # GetParam() = 120-byte object <2E-59 F6-96>\n"
                    "Faults/Loop.\n  Whole/WriteFull  # GetParam() = (WriteOnce, 4-byte object "
                    "<01-00 00-00>)\n",
                    "test_fake: Keys/Range.Reads/gems: its parameter prints as bytes: give the "
                    "parameter a PrintTo\n"
                    "test_fake: Faults/Loop.Whole/WriteFull: its parameter prints as bytes: give "
                    "the parameter a PrintTo\n"},
        ListingCase{"TypedSuitesAreNotParameters", "Sizes/0.  # TypeParam = int\n  Fits\n", ""}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
