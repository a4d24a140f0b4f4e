// The one text of scores and counters on screen: its three bands and their edges, and the popups
// of the shell that show a score in it.

#include <gtest/gtest.h>

#include <cmath>

#include "ShellFixture.h"
#include "core/BigNum.h"
#include "engine/Text.h"
#include "shell/Pause.h"
#include "shell/Popups.h"
#include "shell/RollingCounter.h"
#include "shell/RowLook.h"

namespace {

// A sum that drifted a few ulps under 4,020 (as running scores do) still shows its digits.
BigNum DriftedUnder(double coefficient, int32_t magnitude) {
  BigNum n(coefficient, magnitude);
  for (int ulp = 0; ulp < 6; ++ulp)
    n.coefficient = std::nextafter(n.coefficient, 0.0);
  return n;
}

TEST(ScoreText, ThreeBands) {
  struct Case {
    BigNum value;
    const char* text;
  };
  const Case cases[] = {
      // Below 1000: the display form.
      {BigNum(0), "0"},
      {BigNum(7), "7"},
      {BigNum(999), "999"},
      // Exactly 1000 belongs to the letter band.
      {BigNum(1000), "1K"},
      // Up to a million: every digit, grouped by thousands.
      {BigNum(1001), "1,001"},
      {BigNum(1020), "1,020"},
      {BigNum(1500), "1,500"},
      {BigNum(2000), "2,000"},
      {BigNum(4020), "4,020"},
      {DriftedUnder(4.02, 1), "4,020"},
      {BigNum(7919), "7,919"},
      {BigNum(14360), "14,360"},
      {BigNum(100000), "100,000"},
      {BigNum(0.5, 2), "500,000"},  // a million's fraction is still in the middle band
      {BigNum(999999), "999,999"},
      // A million and up: the rounded coefficient and the letters.
      {BigNum(1000000), "1M"},
      {BigNum(1048576), "1M"},
      {BigNum(2600000), "3M"},
      {BigNum(3.5e9), "4B"},
      {BigNum(2.5, 6), "3a"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RollingCounter::ScoreText(c.value), c.text) << c.value.ToStorageString();
}

// A task or achievement row's progress: the counters' text, never past the target.
TEST(ScoreText, RowProgressStopsAtItsTarget) {
  struct Case {
    double progress;
    double target;
    const char* text;
  };
  const Case cases[] = {
      {0, 500, "0/500"},           {3, 10, "3/10"},         {17, 2, "2/2"},
      {714, 10, "10/10"},          {21809, 500, "500/500"}, {1500, 2048, "1,500/2,048"},
      {2048, 2048, "2,048/2,048"}, {3.5e9, 1e6, "1M/1M"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(row_look::ProgressText(BigNum(c.progress), BigNum(c.target)), c.text) << c.progress;
  EXPECT_EQ(row_look::Award(1040), "+1,040");
}

using PauseScore = ShellWorld;

// The pause popup shows the score as the top bar does.
TEST_F(PauseScore, ShownInTheScoreText) {
  struct Case {
    BigNum score;
    const char* text;
  };
  const Case cases[] = {
      {BigNum(512), "512"},
      {BigNum(7919), "7,919"},
      {BigNum(14360), "14,360"},
      {BigNum(3.5e9), "4B"},
  };
  for (const Case& c : cases) {
    Pause* pause = Popups::ShowPause(
        c.score, [] {}, [] {}, [] {});
    ASSERT_NE(pause, nullptr);
    Run(0.5);
    EXPECT_EQ(pause->m_lb_score_value->GetText(), c.text);
    pause->OnClickContinue();
    Run(0.5);
  }
}

}  // namespace
