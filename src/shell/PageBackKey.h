#pragma once

#include "engine/Component.h"
#include "engine/KeyHandler.h"

// The back key on a home page other than the game list: the page closes its own way when it has
// one (the shop's return), otherwise the home screen goes back to the game list. The home screen
// adds it to every page it makes; a page's own handler, deeper in the page, is asked first.
class PageBackKey : public engine::Component, public engine::KeyHandler {
 public:
  bool OnKeyDown(engine::Key key) override;
};
