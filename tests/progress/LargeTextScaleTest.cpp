// The larger-text option reaches the world's label scale: the stored option when followed, and
// every change at once.

#include <gtest/gtest.h>

#include "ProgressFixture.h"
#include "engine/Text.h"
#include "progress/LargeTextScale.h"
#include "progress/PlayOptions.h"
#include "progress/StoredKeys.h"

namespace {

using LargeTextScaleTest = ProgressWorld;

float Factor(engine::World& world) {
  return world.Instance<engine::TextScale>().factor;
}

TEST_F(LargeTextScaleTest, TheStoredOptionScalesTheLabelsFromTheStart) {
  Prefs().SetInt(StoredKeys::LargeText, 1);
  LargeTextScale::Follow();
  EXPECT_FLOAT_EQ(Factor(*world), LargeTextScale::kFactor);
}

TEST_F(LargeTextScaleTest, EveryChangeOfTheOptionTakesEffectAtOnce) {
  LargeTextScale::Follow();
  LargeTextScale::Follow();  // following twice listens once
  EXPECT_FLOAT_EQ(Factor(*world), 1.0f);
  PlayOptions::SetLargeText(true);
  EXPECT_FLOAT_EQ(Factor(*world), LargeTextScale::kFactor);
  PlayOptions::SetBlockMarks(true);  // another option leaves the scale alone
  EXPECT_FLOAT_EQ(Factor(*world), LargeTextScale::kFactor);
  PlayOptions::SetLargeText(false);
  EXPECT_FLOAT_EQ(Factor(*world), 1.0f);
}

}  // namespace
