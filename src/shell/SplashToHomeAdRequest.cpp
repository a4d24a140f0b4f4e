/*
 * Requests one interstitial for its placement as the component starts.
 */
#include "shell/SplashToHomeAdRequest.h"

#include "shell/AdCalls.h"

void SplashToHomeAdRequest::Start() {
  AdCalls::Get().ShowInterstitial(kPlacement);
}
