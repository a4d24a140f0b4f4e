/*
 * Finds the registered consent service afresh on each call; callers must test for null.
 */
#include "shell/ConsentService.h"

#include "engine/ServiceToken.h"

ConsentService* ConsentService::Find() {
  return engine::FindService<ConsentService>();
}
