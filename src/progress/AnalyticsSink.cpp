#include "progress/AnalyticsSink.h"

#include "engine/ServiceToken.h"

namespace {

struct NoAnalytics final : AnalyticsSink {
  void ReportMilestone(GameMilestone, const std::string&) override {}
  void TrackButton(const std::string&, const std::string&) override {}
};

}  // namespace

AnalyticsSink& AnalyticsSink::Get() {
  static NoAnalytics none;
  AnalyticsSink* registered = engine::FindService<AnalyticsSink>();
  return registered ? *registered : none;
}
