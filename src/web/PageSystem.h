#pragma once

#include <functional>
#include <string>

#include "sdl/SdlSystem.h"

namespace web {

// The page's side of the platform services: what the desktop does, but the clipboard is the
// browser's (the score a game-over share copies) and a finished game's replay is offered as a
// file to download. Installed into the world's Platform by the page's main().
class PageSystem : public sdl::SdlSystem {
 public:
  void Share(const std::string& text, std::function<void(bool)> done) override;
  bool CopyToClipboard(const std::string& text) override;
  void OfferReplay(const std::string& name, const std::string& replay,
                   const std::string& score) override;

  // The browser's answer to a share (web/page.js calls it through upmerge_share_done).
  static void ShareDone(int id, bool done);
};

}  // namespace web
