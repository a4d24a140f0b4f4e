/*
 * Hands callers the registered ad-break countdown, looked up afresh on each call, or one shared
 * do-nothing object, so they need no null test.
 */
#include "shell/AdBreakService.h"

#include "engine/ServiceToken.h"

namespace {

struct NoAdBreaks final : AdBreakService {
  void StartAdBreak() override {}
  void StartAdFromPause() override {}
  void StopAdBreak() override {}
};

}  // namespace

AdBreakService& AdBreakService::Get() {
  static NoAdBreaks none;
  AdBreakService* registered = engine::FindService<AdBreakService>();
  return registered ? *registered : none;
}
