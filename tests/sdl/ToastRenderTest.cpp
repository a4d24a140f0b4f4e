// Toasts over popups as the player sees them: drawn above the popup and hiding what is under
// their strip while they hold.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "progress/DesignData.h"
#include "progress/PlayerProfile.h"
#include "sdl/Offscreen.h"
#include "shell/DialogStack.h"
#include "shell/Popup.h"
#include "shell/ShellPrefabs.h"
#include "shell/ShellTemplates.h"
#include "shell/Toast.h"
#include "shell/ToastManager.h"
#include "support/QuietLog.h"

namespace {

using engine::Color;
using engine::Vec2;

// Compares colour only and leaves alpha out. The tolerance is two steps of an 8-bit channel, so
// 100 and 102 match but 100 and 103 do not.
bool Near(Color a, Color b) {
  constexpr float kTolerance = 2.0f / 255;
  return std::abs(a.r - b.r) <= kTolerance && std::abs(a.g - b.g) <= kTolerance &&
         std::abs(a.b - b.b) <= kTolerance;
}

TEST(ToastOverAPopup, HidesThePopupUnderItsStripWhileItHolds) {
  const QuietLog quietLog;
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_Init(0);
  {
    // The block makes the world and the target go before SDL_Quit is called.
    engine::World world;
    DesignData::LoadConfig();
    PlayerProfile::GetInstance().Init();
    RegisterShellPrefabs(world.Prefabs());
    // A tall popup of a white half and a green half, like a button beside its panel, reaching
    // up under the toasts.
    engine::Node* popup = world.CreateNode("popup");
    popup->SetSizeDelta({1000, 1400});
    popup->AddComponent<Popup>();
    // Each half is 500 wide, so centres at -250 and 250 cover -500..0 and 0..500, the popup's full
    // width with no gap.
    for (float x : {-250.0f, 250.0f}) {
      engine::Node* half = world.CreateNode("half", popup);
      half->SetLocalPosition({x, 0, 0});
      half->SetSizeDelta({500, 1400});
      half->AddComponent<engine::Image>()->SetColor(x < 0 ? Color::White()
                                                          : Color::FromRgb(0x43b05c));
    }
    DialogStack::GetInstance()->Show(popup->GetComponent<Popup>(), false, "");
    world.RunFor(0.5, 1.0 / 60);

    Toast* toast = ToastManager::GetInstance()->CreatToast("!");
    ASSERT_NE(toast, nullptr);
    world.RunFor(0.3, 1.0 / 60);  // in place, not fading yet
    const Vec2 centre = toast->GetNode()->GetPosition().XY();
    // 700 is half the popup's height of 1400. Were the toast's centre further away, the samples
    // below would miss the popup and prove nothing.
    ASSERT_LT(std::abs(centre.y - popup->GetPosition().y), 700.0f) << "the toast is over the popup";

    sdl::Offscreen target(540, 960, world.GetResources().AssetsDir());
    ASSERT_TRUE(target.IsOk());
    target.Render(world);
    // Sampled 340 to each side of the toast's centre, well inside the white half and the green
    // half. Anything showing through the strip would make the two colours differ.
    const Color overWhite = target.CanvasPixel({centre.x - 340, centre.y});
    const Color overGreen = target.CanvasPixel({centre.x + 340, centre.y});
    EXPECT_TRUE(Near(overWhite, overGreen))
        << "strip over white (" << overWhite.r * 255 << ", " << overWhite.g * 255 << ", "
        << overWhite.b * 255 << ") and over green (" << overGreen.r * 255 << ", "
        << overGreen.g * 255 << ", " << overGreen.b * 255 << ")";
    // Matching colours alone do not prove the strip was drawn. Bare white sums to 3.0 and the
    // green to about 1.3, (67 + 176 + 92) / 255, so both fail this limit.
    EXPECT_LT(overWhite.r + overWhite.g + overWhite.b, 0.6f) << "the dark strip, not the popup";
  }
  SDL_Quit();
}

}  // namespace
