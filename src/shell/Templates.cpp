/*
 * Copies each row's path and builder into the registry, ignoring its kind.
 */
#include "shell/Templates.h"

#include "engine/PrefabRegistry.h"

void RegisterTemplates(engine::PrefabRegistry& registry, std::span<const TemplateRow> rows) {
  for (const TemplateRow& row : rows)
    registry.Register(row.path, row.build);
}
