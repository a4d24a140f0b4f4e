/*
 * Keeps node-tree builders under lower-cased paths and runs them on request. Registration and
 * lookup fold the path the same way, while each entry holds the spelling it was registered with,
 * for listing. Instantiating settles the parent first, then checks where the builder put its
 * result.
 */
#include "engine/PrefabRegistry.h"

#include <algorithm>
#include <cctype>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/World.h"

namespace engine {

std::string PrefabRegistry::Key(std::string_view path) {
  std::string key(path);
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return key;
}

void PrefabRegistry::Register(std::string path, Builder builder) {
  std::string key = Key(path);
  // Registering a path again in another letter case replaces both builder and spelling:
  // "Prefabs/X" after "prefabs/x" leaves one entry.
  m_entries[key] = Entry{std::move(path), std::move(builder)};
}

bool PrefabRegistry::Contains(std::string_view path) const {
  return m_entries.count(Key(path)) > 0;
}

std::vector<std::string> PrefabRegistry::Paths() const {
  std::vector<std::string> out;
  for (const auto& [key, entry] : m_entries)
    out.push_back(entry.path);
  // The map has no order of its own; sorting makes the list repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

Node* PrefabRegistry::Instantiate(std::string_view path, Node* parent) const {
  auto it = m_entries.find(Key(path));
  if (it == m_entries.end() || !it->second.builder) {
    Log::Error("Prefab not found: '" + std::string(path) + "'");
    return nullptr;
  }
  if (!parent) parent = World::Current().SceneRoot();
  Node* node = it->second.builder(parent);
  if (!node) {
    Log::Error("Prefab '" + std::string(path) + "' built nothing");
    return nullptr;
  }
  if (node->GetParent() != parent) node->SetParent(parent, false);
  return node;
}

}  // namespace engine
