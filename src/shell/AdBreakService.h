#pragma once

// The ad-break countdown as the game screen and its popups drive it: started with a game, paused
// around the moments that must not be interrupted, stopped. The ad layer's AdBreakController
// registers itself (engine::ServiceToken); with none registered, Get() answers one that does
// nothing.
class AdBreakService {
 public:
  virtual ~AdBreakService() = default;

  // A fresh countdown (nothing while one runs).
  virtual void StartAdBreak() = 0;
  // Resumes from the seconds left (nothing while one runs).
  virtual void StartAdFromPause() = 0;
  virtual void StopAdBreak() = 0;

  static AdBreakService& Get();
};
