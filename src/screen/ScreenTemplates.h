#pragma once

#include <span>

#include "shell/Templates.h"

// The game screen's templates, one row each: the game screen, its block views and effects, and
// its popups.
std::span<const TemplateRow> ScreenTemplates();

// Registers them. Called once per world with the shell's (InstallGameScenes, and tests).
void RegisterScreenPrefabs(engine::PrefabRegistry& registry);
