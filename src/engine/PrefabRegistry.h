#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

// The game's templates ("Prefabs/G00201", "Prefabs/effect/eff_gem"): each path maps to a C++
// builder that creates the node tree with its components under the given parent and returns its
// root. Paths compare case-insensitively ("prefabs/x" is "Prefabs/x"). Owned by the World.
class PrefabRegistry {
 public:
  using Builder = std::function<Node*(Node* parent)>;

  void Register(std::string path, Builder builder);
  bool Contains(std::string_view path) const;
  std::vector<std::string> Paths() const;
  // A new instance under parent (null: the scene root; a builder that put it elsewhere has it
  // moved there, keeping its local placement); null with an error in the log when nothing is
  // registered or the builder made nothing.
  Node* Instantiate(std::string_view path, Node* parent = nullptr) const;

 private:
  static std::string Key(std::string_view path);
  struct Entry {
    std::string path;
    Builder builder;
  };
  std::unordered_map<std::string, Entry> m_entries;
};

}  // namespace engine
