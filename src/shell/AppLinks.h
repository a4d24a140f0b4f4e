#pragma once

#include <string>

// The fixed web addresses the game opens: its privacy policy and its page in the app store. They
// are settings of the build, never put together from anything a player or a remote value gives.
namespace app_links {

inline constexpr const char* kApplicationId = "com.upmerge.game";
inline constexpr const char* kStoreDetailsAddress =
    "https://play.google.com/store/apps/details?id=";
inline constexpr const char* kPrivacyPolicyAddress = "https://upmerge.app/privacy";

// The store's details address followed by the application identifier.
inline std::string StorePage() {
  return std::string(kStoreDetailsAddress) + kApplicationId;
}

}  // namespace app_links
