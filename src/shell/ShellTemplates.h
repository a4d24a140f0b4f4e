#pragma once

#include <span>

#include "shell/Templates.h"

// The shell's templates, one row each: the dimming mask, the toast, the common popups, the home
// screen and its effects. The pages' templates are rows of the page table (HomePages).
std::span<const TemplateRow> ShellTemplates();

// Registers them. Called once per world by the start-up (and by tests).
void RegisterShellPrefabs(engine::PrefabRegistry& registry);
