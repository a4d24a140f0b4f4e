#include "web/PageSystem.h"

#include <emscripten.h>

#include <map>
#include <utility>

namespace web {
namespace {

// Shares waiting for the browser's clipboard, by the id the page hands back.
std::map<int, std::function<void(bool)>>& PendingShares() {
  static std::map<int, std::function<void(bool)>> pending;
  return pending;
}

}  // namespace

void PageSystem::Share(const std::string& text, std::function<void(bool)> done) {
  static int nextId = 0;
  const int id = ++nextId;
  if (done) PendingShares().emplace(id, std::move(done));
  EM_ASM({ Module.upmergeCopy(UTF8ToString($0), $1); }, text.c_str(), id);
}

bool PageSystem::CopyToClipboard(const std::string& text) {
  // The browser answers later; a refusal is logged by the page.
  EM_ASM({ Module.upmergeCopy(UTF8ToString($0), 0); }, text.c_str());
  return true;
}

void PageSystem::OfferReplay(const std::string& name, const std::string& replay,
                             const std::string& /*score*/) {
  // The score is on the clipboard already (the share); the file is the replay alone, as the
  // desktop's replays folder keeps it, so that `upmerge sim --replay` plays it back.
  EM_ASM({ Module.upmergeDownload(UTF8ToString($0), UTF8ToString($1)); }, (name + ".json").c_str(),
         replay.c_str());
}

void PageSystem::ShareDone(int id, bool done) {
  auto it = PendingShares().find(id);
  if (it == PendingShares().end()) return;
  std::function<void(bool)> callback = std::move(it->second);
  PendingShares().erase(it);
  callback(done);
}

}  // namespace web

extern "C" EMSCRIPTEN_KEEPALIVE void upmerge_share_done(int id, int done) {
  web::PageSystem::ShareDone(id, done != 0);
}
