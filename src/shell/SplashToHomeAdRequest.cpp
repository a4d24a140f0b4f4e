#include "shell/SplashToHomeAdRequest.h"

#include "engine/PrefStore.h"
#include "engine/World.h"
#include "progress/AdService.h"
#include "progress/StoredKeys.h"

void SplashToHomeAdRequest::Start() {
  // The way from the splash is the usual one; it is noted as the loading screen's is.
  GetWorld().Prefs().SetInt(StoredKeys::SplashToHomeAd, 1);
  AdService::Get().ShowInterstitial(kPlacement);
}
