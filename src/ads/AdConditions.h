#pragma once

// The conditions every ad format's rules share, read where they are kept (the platform, the
// store), so a format controller needs no manager to ask.
namespace AdConditions {

// The device reaches the internet.
bool Online();
// The stored guide flag of the first game is set: no interstitial, banner or app-open ad before.
bool GuideFinished();
// The consent form is on screen ("GdprAcept" is 1): no banner, interstitial or app-open ad.
bool ConsentPending();

}  // namespace AdConditions
