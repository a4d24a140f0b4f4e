/*
 * Answers the end of a skin trial with a toast, through a subscription held by the current world.
 */
#include "shell/SkinTrialNotice.h"

#include "core/Event.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "progress/EventHub.h"
#include "shell/ToastManager.h"

namespace {

// The world's hold on the event.
struct TrialFollower {
  core::Subscription ended;
};

}  // namespace

namespace SkinTrialNotice {

void Follow() {
  // Calling this again replaces the held subscription instead of adding a second one.
  engine::World::Current().Instance<TrialFollower>().ended =
      EventHub::SkinTrialEnded().Subscribe([](int32_t) {
        engine::DelayedCall(0, [] {
          if (ToastManager* toasts = ToastManager::GetInstance()) toasts->Show(kEndedText, true);
        });
      });
}

}  // namespace SkinTrialNotice
