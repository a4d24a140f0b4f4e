#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// A design-data table: records keyed by their ID as text, iterated in the order in which they were
// first inserted (a record that replaces one with the same key keeps the earlier place).
template <class T>
class ConfigTable {
 public:
  using Entry = std::pair<std::string, T>;

  bool Contains(const std::string& key) const { return m_index.count(key) != 0; }
  std::size_t Size() const { return m_entries.size(); }
  bool Empty() const { return m_entries.empty(); }

  // The record under key, or nullptr when the table has no such row.
  T* Find(const std::string& key) {
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : &m_entries[it->second].second;
  }
  const T* Find(const std::string& key) const {
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : &m_entries[it->second].second;
  }
  T* Find(int id) { return Find(std::to_string(id)); }
  const T* Find(int id) const { return Find(std::to_string(id)); }

  // The record under key; the caller has checked Contains (throws std::out_of_range otherwise).
  T& At(const std::string& key) { return m_entries[m_index.at(key)].second; }
  const T& At(const std::string& key) const { return m_entries[m_index.at(key)].second; }

  void Set(const std::string& key, T record) {
    auto it = m_index.find(key);
    if (it != m_index.end()) {
      m_entries[it->second].second = std::move(record);
      return;
    }
    m_index.emplace(key, m_entries.size());
    m_entries.emplace_back(key, std::move(record));
  }

  void Clear() {
    m_entries.clear();
    m_index.clear();
  }

  auto begin() { return m_entries.begin(); }
  auto end() { return m_entries.end(); }
  auto begin() const { return m_entries.begin(); }
  auto end() const { return m_entries.end(); }

 private:
  std::vector<Entry> m_entries;
  std::unordered_map<std::string, std::size_t> m_index;
};
