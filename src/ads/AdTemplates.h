#pragma once

#include <span>

#include "shell/Templates.h"

// The ad layer's templates, one row each: the simulated ad, the consent popup and the ad-break
// panel.
std::span<const TemplateRow> AdTemplates();

// Registers them; the ad manager does so when its world has none yet.
void RegisterAdPrefabs(engine::PrefabRegistry& registry);
