#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class Node;
}  // namespace engine
// The host's pages and how one is entered (shell/HomePage.h).
enum class HomePage;
enum class PageEntry;

// What a game screen and its popups ask of the screen that hosts it: the score line over the game,
// the backdrop, the black fade, the menu, a page of the host (the shop when gems run short), the
// gem balance's highlight and where gems fly to and from, the end of the power-up overlay, what
// the overlay's own button does and who loads a game. The home screen is the host: it registers
// itself while it lives; the game screen knows nothing else of it.
class GameScreenHost {
 public:
  // The newest registered host, or null.
  static GameScreenHost* Current();
  static void Register(GameScreenHost* host);
  static void Unregister(const GameScreenHost* host);

  virtual void ShowScoreLine(bool shown) = 0;
  // The score's text; without rolling the counter's roll is reset, so the text shows at once.
  virtual void ShowScore(const std::string& text, bool rolling) = 0;
  // A game covers the host's backdrop; the game list shows it again.
  virtual void HideBackground() = 0;
  virtual void ShowBackground() = 0;
  virtual void SetBlackFade(bool on) = 0;
  // The host's menu buttons must not sit over a game.
  virtual void HideMenu() = 0;
  virtual void GoToPage(HomePage page, PageEntry entry) = 0;
  // Whether the page is on screen.
  virtual bool IsPageShown(HomePage page) const = 0;
  // Lifts the gem balance above the dimming (a gem offer is open), or lets it down again.
  virtual void HighlightGems() = 0;
  virtual void RemoveGemsHighlight() = 0;
  // The gem counter, where gems that are won fly to.
  virtual engine::Node* GemCounter() const = 0;
  // The power-up was used: the overlay lets the blocks go.
  virtual void EndPowerUpOverlay() = 0;
  // Where gems of a Custom gain start (the game screen's coin marker).
  virtual void SetGemSource(engine::Node* source) = 0;
  // What the overlay's power-up button does while a game is shown (empty: nothing).
  virtual void SetPowerUpCancel(std::function<void()> cancel) = 0;
  // What loads a game screen into the host (game, id, with the page-in scale); empty: nothing.
  virtual void SetGameLoader(std::function<void(int32_t, int32_t, bool)> load) = 0;

 protected:
  ~GameScreenHost() = default;
};
