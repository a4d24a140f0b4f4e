// A held d-pad or stick as navigation keys: the dead zone, the release zone and the repeats.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/DirectionRepeat.h"

using engine::DirectionRepeat;
using engine::Key;

namespace {

// One stick position and the key it should give. `held` is the key already held before this
// reading and `expected` is the key after it, with nullopt meaning no direction in both, so the
// same position can have two answers.
struct StickCase {
  const char* name;
  float x;
  float y;
  std::optional<Key> held;
  std::optional<Key> expected;
};

// GoogleTest finds this overload by argument type and prints the case name in a failure instead of
// the raw bytes of the struct.
void PrintTo(const StickCase& c, std::ostream* os) {
  *os << c.name;
}

class StickDirection : public ::testing::TestWithParam<StickCase> {};

TEST_P(StickDirection, FollowsTheStrongerAxisPastTheDeadZone) {
  const StickCase& c = GetParam();
  // The call is static, so the held key is passed in and no case depends on the one before it.
  EXPECT_EQ(DirectionRepeat::StickDirection(c.x, c.y, c.held), c.expected);
}

// The rows bracket both thresholds: with nothing held, 0.45 gives no key and 0.6 gives one, while
// a held key survives 0.4 and is dropped at 0.3. The position (0.4, 0.6) with Right held gives
// Down, because the other axis is both stronger and past the dead zone.
INSTANTIATE_TEST_SUITE_P(
    Positions, StickDirection,
    ::testing::Values(StickCase{"RestIsNothing", 0.0f, 0.0f, std::nullopt, std::nullopt},
                      StickCase{"InsideTheDeadZone", 0.45f, -0.3f, std::nullopt, std::nullopt},
                      StickCase{"Right", 0.6f, 0.1f, std::nullopt, Key::Right},
                      StickCase{"Left", -0.9f, 0.4f, std::nullopt, Key::Left},
                      StickCase{"UpIsNegativeY", 0.2f, -0.7f, std::nullopt, Key::Up},
                      StickCase{"Down", -0.1f, 1.0f, std::nullopt, Key::Down},
                      // Once held, a push that eases back stays held until the release zone.
                      StickCase{"HeldBetweenTheZones", 0.4f, 0.0f, Key::Right, Key::Right},
                      StickCase{"LetGoUnderTheReleaseZone", 0.3f, 0.0f, Key::Right, std::nullopt},
                      StickCase{"EasedBackIsNewOnlyPastTheDeadZone", 0.4f, 0.0f, std::nullopt,
                                std::nullopt},
                      StickCase{"TheOtherAxisTakesOver", 0.4f, 0.6f, Key::Right, Key::Down},
                      StickCase{"ReversedWhileHeld", -0.8f, 0.0f, Key::Right, Key::Left}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(DirectionRepeat, AHeldButtonRepeatsAfterAPauseUntilReleased) {
  DirectionRepeat repeat;
  // Times are plain seconds handed in by the caller, so the test picks exact moments and waits for
  // nothing.
  repeat.SetButton(Key::Right, true, 10.0);
  EXPECT_EQ(repeat.TakeDue(10.0), std::vector<Key>{Key::Right});
  EXPECT_TRUE(repeat.TakeDue(10.0 + DirectionRepeat::kFirstRepeat - 0.01).empty());
  EXPECT_EQ(repeat.TakeDue(10.0 + DirectionRepeat::kFirstRepeat), std::vector<Key>{Key::Right});
  // 0.05 after the first repeat must still be shorter than kRepeatEvery, or this poll would return
  // a key.
  EXPECT_TRUE(repeat.TakeDue(10.0 + DirectionRepeat::kFirstRepeat + 0.05).empty());
  EXPECT_EQ(repeat.TakeDue(10.0 + DirectionRepeat::kFirstRepeat + DirectionRepeat::kRepeatEvery),
            std::vector<Key>{Key::Right});
  EXPECT_TRUE(repeat.IsHeld());
  repeat.SetButton(Key::Right, false, 11.0);
  EXPECT_FALSE(repeat.IsHeld());
  EXPECT_TRUE(repeat.TakeDue(20.0).empty());
}

TEST(DirectionRepeat, ALatePollRepeatsOnceNotForEveryMissedPeriod) {
  DirectionRepeat repeat;
  repeat.SetButton(Key::Down, true, 0.0);
  // Takes the press itself, so that the poll at 5.0 can return repeats only.
  repeat.TakeDue(0.0);
  EXPECT_EQ(repeat.TakeDue(5.0).size(), 1u);
  // The same moment again gives nothing, so the late repeat moved the next due time past 5.0 and
  // left no backlog.
  EXPECT_TRUE(repeat.TakeDue(5.0).empty());
}

TEST(DirectionRepeat, TheNewestButtonWinsAndTheOlderComesBackOnRelease) {
  DirectionRepeat repeat;
  repeat.SetButton(Key::Left, true, 0.0);
  repeat.SetButton(Key::Up, true, 0.1);
  // No poll ran between the two presses, and both still come out in the order they were made. The
  // extra parentheses keep the macro from splitting the braces at the comma.
  EXPECT_EQ(repeat.TakeDue(0.1), (std::vector<Key>{Key::Left, Key::Up}));
  repeat.SetButton(Key::Up, false, 0.2);
  // Left is due at the very moment Up is released.
  EXPECT_EQ(repeat.TakeDue(0.2), std::vector<Key>{Key::Left});
}

TEST(DirectionRepeat, TheStickGivesOneKeyPerPushAndRepeatsWhileHeld) {
  DirectionRepeat repeat;
  // A thumb wobbling between the zones: still one push.
  repeat.SetStick(0.7f, 0.0f, 0.0);
  // 0.42 is too weak to start a push but strong enough to keep one, so Right stays held and 0.8
  // afterwards is no new press.
  repeat.SetStick(0.42f, 0.05f, 0.05);
  repeat.SetStick(0.8f, 0.0f, 0.1);
  EXPECT_EQ(repeat.TakeDue(0.1), std::vector<Key>{Key::Right});
  // The pause counts from the push at 0.0, not from the wobble or from the poll at 0.1.
  EXPECT_EQ(repeat.TakeDue(DirectionRepeat::kFirstRepeat), std::vector<Key>{Key::Right});
  repeat.SetStick(0.0f, 0.0f, 0.5);
  repeat.SetStick(0.0f, -0.9f, 0.6);
  EXPECT_EQ(repeat.TakeDue(0.6), std::vector<Key>{Key::Up});
}

TEST(DirectionRepeat, ResetLetsGoOfEverything) {
  DirectionRepeat repeat;
  repeat.SetButton(Key::Left, true, 0.0);
  repeat.SetStick(0.0f, 0.9f, 0.0);
  // Neither the button nor the stick has been polled yet, so this must drop waiting presses as
  // well as the held state.
  repeat.Reset();
  EXPECT_FALSE(repeat.IsHeld());
  EXPECT_TRUE(repeat.TakeDue(1.0).empty());
  // A button still physically down comes back with its next press only.
  repeat.SetButton(Key::Left, true, 2.0);
  EXPECT_EQ(repeat.TakeDue(2.0), std::vector<Key>{Key::Left});
}

}  // namespace
