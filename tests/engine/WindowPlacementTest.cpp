// The window's remembered place: its stored text and where it opens among today's displays.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/WindowPlacement.h"

namespace engine {
// Has to sit in the namespace of WindowRect, because GoogleTest finds it by argument-dependent
// lookup. A failed comparison then prints the four numbers instead of raw bytes.
inline void PrintTo(const WindowRect& r, std::ostream* os) {
  *os << FormatWindowRect(r);
}
}  // namespace engine

using engine::WindowRect;

namespace {

// Negative positions must survive, as a display may lie left of or above the primary one; 1 x 1 is
// the smallest size tried.
TEST(WindowPlacement, TheStoredTextRoundTrips) {
  for (const WindowRect& rect :
       {WindowRect{100, 80, 540, 960}, WindowRect{-1920, -20, 300, 500}, WindowRect{0, 0, 1, 1}}) {
    EXPECT_EQ(engine::ParseWindowRect(engine::FormatWindowRect(rect)), rect);
  }
  EXPECT_EQ(engine::FormatWindowRect({-5, 7, 540, 960}), "-5,7,540,960");
}

TEST(WindowPlacement, AStoredTextThatIsNoRectangleIsNone) {
  // Covers missing and surplus fields, non-numbers, a zero or negative size, stray spaces, and a
  // number too large for 32 bits, which must be refused and not wrapped round.
  for (const char* text : {"", "1,2,3", "1,2,3,4,5", "a,b,c,d", "10,10,0,500", "10,10,500,-1",
                           "1, 2,3,4", "1,2,3,4 ", "99999999999,0,10,10"}) {
    EXPECT_EQ(engine::ParseWindowRect(text), std::nullopt) << '"' << text << '"';
  }
}

struct PlaceCase {
  const char* name;
  WindowRect saved;
  std::vector<WindowRect> displays;  // usable areas, the primary first
  WindowRect expected;
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
  *os << c.name;
}

const WindowRect kPrimary{0, 0, 1920, 1040};
const WindowRect kLeftOfPrimary{-1280, 0, 1280, 984};
// Touches the primary's right edge, so a window can straddle x = 1920 without a gap.
const WindowRect kRightOfPrimary{1920, 0, 2560, 1400};

class PlaceWindowCase : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceWindowCase, LandsWhollyOnADisplayThatExists) {
  const PlaceCase& c = GetParam();
  // The last two arguments are the minimum width and height.
  EXPECT_EQ(engine::PlaceWindow(c.saved, c.displays, 270, 480), c.expected);
}

// Centring halves the free space: (1920 - 540) / 2 = 690 and (1040 - 960) / 2 = 40. Pulling back
// stops at the far edge: 1920 - 540 = 1380. A window at x 1700 to 2240 has 220 columns on the
// primary and 320 on its neighbour, so it moves to 1920. Where the limits conflict, the display's
// size beats the minimum. The last argument turns each case name into the test's name, so names
// must be unique and free of spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Displays, PlaceWindowCase,
    ::testing::Values(
        PlaceCase{"OnScreenStaysPut", {100, 50, 540, 960}, {kPrimary}, {100, 50, 540, 960}},
        PlaceCase{"OffEveryScreenIsCentredOnThePrimary",
                  {5000, 3000, 540, 960},
                  {kPrimary},
                  {690, 40, 540, 960}},
        PlaceCase{
            "PartlyOffIsPulledBackOn", {1700, 600, 540, 960}, {kPrimary}, {1380, 80, 540, 960}},
        PlaceCase{"TooBigIsShrunkToTheDisplay", {0, 0, 3000, 2000}, {kPrimary}, {0, 0, 1920, 1040}},
        PlaceCase{"TooSmallGrowsToTheMinimum", {10, 10, 100, 100}, {kPrimary}, {10, 10, 270, 480}},
        PlaceCase{"NegativeOnADisplayLeftOfThePrimaryStays",
                  {-1000, 10, 540, 960},
                  {kPrimary, kLeftOfPrimary},
                  {-1000, 10, 540, 960}},
        PlaceCase{"NegativeWithNoDisplayThereGoesToThePrimary",
                  {-1000, 10, 540, 960},
                  {kPrimary},
                  {690, 40, 540, 960}},
        PlaceCase{
            "TheDisplayItWasOnIsGone", {2500, 200, 700, 1200}, {kPrimary}, {610, 0, 700, 1040}},
        PlaceCase{"OnTheSecondDisplayStaysThere",
                  {2500, 200, 700, 1200},
                  {kPrimary, kRightOfPrimary},
                  {2500, 200, 700, 1200}},
        PlaceCase{"AcrossTwoDisplaysGoesToTheOneItCoversMost",
                  {1700, 100, 540, 960},
                  {kPrimary, kRightOfPrimary},
                  {1920, 100, 540, 960}},
        PlaceCase{"ADisplaySmallerThanTheMinimumKeepsItOn",
                  {0, 0, 540, 960},
                  {{0, 0, 200, 300}},
                  {0, 0, 200, 300}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(WindowPlacement, NoDisplayPlacesNothing) {
  EXPECT_EQ(engine::PlaceWindow({0, 0, 540, 960}, {}, 270, 480), std::nullopt);
  // A display without area counts as no display at all, so it yields no place either.
  const std::vector<WindowRect> empty{{0, 0, 0, 0}};
  EXPECT_EQ(engine::PlaceWindow({0, 0, 540, 960}, empty, 270, 480), std::nullopt);
}

}  // namespace
