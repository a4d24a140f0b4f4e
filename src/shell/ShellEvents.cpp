/*
 * Passes messages between screens through event lists kept once per world. Subscribers reach a
 * list through its accessor, and the request and emit functions raise that same list, so both
 * sides must run under the same current world to meet.
 */
#include "shell/ShellEvents.h"

#include "engine/World.h"

namespace {

struct Lists {
  ShellEvents::PageEvent pageRequested;
  ShellEvents::VoidEvent goHome;
  ShellEvents::PowerUpOverlayEvent powerUpOverlay;
};

Lists& TheLists() {
  return engine::World::Current().Instance<Lists>();
}

}  // namespace

ShellEvents::PageEvent& ShellEvents::PageRequested() {
  return TheLists().pageRequested;
}

ShellEvents::VoidEvent& ShellEvents::GoHome() {
  return TheLists().goHome;
}

ShellEvents::PowerUpOverlayEvent& ShellEvents::PowerUpOverlay() {
  return TheLists().powerUpOverlay;
}

void ShellEvents::RequestPage(HomePage page) {
  PageRequested().Raise(page);
}

void ShellEvents::EmitGoHome() {
  GoHome().Raise();
}

void ShellEvents::EmitPowerUpOverlay(bool closing, const std::vector<engine::Node*>& blocks) {
  PowerUpOverlay().Raise(closing, blocks);
}
