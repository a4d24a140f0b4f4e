/*
 * Looks up the registered sink on every call, keeping only the fallback static.
 */
#include "progress/AnalyticsSink.h"

#include "engine/ServiceToken.h"

AnalyticsSink& AnalyticsSink::Get() {
  static AnalyticsSink none;
  AnalyticsSink* registered = engine::FindService<AnalyticsSink>();
  return registered ? *registered : none;
}
