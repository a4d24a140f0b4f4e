#pragma once

#include <span>

namespace engine {
class Node;
class PrefabRegistry;
}  // namespace engine

// What a template is for. A popup's template has its Popup on the root; a screen is a whole
// screen; a part is anything instantiated inside one. The home pages' templates are rows of the
// page table (HomePages).
enum class TemplateKind { Popup, Screen, Part };

// One template of a layer's table: its kind, its path (the data name callers instantiate) and its
// builder.
struct TemplateRow {
  TemplateKind kind;
  const char* path;
  engine::Node* (*build)(engine::Node* parent);
};

// Registers every row of a table.
void RegisterTemplates(engine::PrefabRegistry& registry, std::span<const TemplateRow> rows);
