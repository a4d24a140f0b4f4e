#pragma once

// How ads may use the player's data, as the settings and the no-internet panel ask about it. The
// ad layer's AdNetworkManager registers itself (engine::ServiceToken); with none registered,
// Find() is null: the settings page hides its consent button, and the panel restarts nothing.
class ConsentService {
 public:
  virtual ~ConsentService() = default;

  // Asks the player again (the settings' consent button).
  virtual void ShowConsent() = 0;
  // Runs the consent flow again as at the start (the no-internet panel closed): the stored answer
  // starts the network, a missing one asks.
  virtual void RestartConsent() = 0;

  static ConsentService* Find();
};
