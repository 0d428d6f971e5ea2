// A JsonMap holds the members of a JSON object: one entry per key, kept in
// ascending byte order of the keys. It reads like a std::map from string to
// Json (find, count, at, operator[], insert, emplace, insert_or_assign,
// erase, iteration in key order). The entries sit in one sorted array, so
// lookups are binary searches and inserting or erasing moves the entries
// after the place; an insertion or erasure invalidates every iterator.
// Keys must not be changed through an iterator.
//
// Thread rules: as for a standard container.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tidejson/json.h"

namespace tidejson {

class JsonMap {
 public:
  using key_type = std::string;
  using mapped_type = Json;
  using value_type = std::pair<std::string, Json>;
  using size_type = std::size_t;
  using iterator = std::vector<value_type>::iterator;
  using const_iterator = std::vector<value_type>::const_iterator;

  JsonMap() = default;
  // As with std::map, the first of several entries with one key is kept.
  JsonMap(std::initializer_list<value_type> entries);
  template <typename InputIt>
  JsonMap(InputIt first, InputIt last) {
    for (; first != last; ++first) insert(*first);
  }

  iterator begin() { return m_entries.begin(); }
  iterator end() { return m_entries.end(); }
  const_iterator begin() const { return m_entries.begin(); }
  const_iterator end() const { return m_entries.end(); }
  const_iterator cbegin() const { return m_entries.cbegin(); }
  const_iterator cend() const { return m_entries.cend(); }

  size_type size() const { return m_entries.size(); }
  bool empty() const { return m_entries.empty(); }
  void clear() { m_entries.clear(); }

  // The entry for key, or end().
  iterator find(const std::string& key);
  const_iterator find(const std::string& key) const;
  size_type count(const std::string& key) const { return find(key) == end() ? 0 : 1; }
  // The value for key; throws std::out_of_range when it is missing.
  Json& at(const std::string& key);
  const Json& at(const std::string& key) const;
  // The value for key, inserting a null value when it is missing.
  Json& operator[](const std::string& key);
  Json& operator[](std::string&& key);

  // Adds the entry unless the key is present; returns the entry for the key
  // and whether it was added.
  std::pair<iterator, bool> insert(const value_type& entry);
  std::pair<iterator, bool> insert(value_type&& entry);
  template <typename... Args>
  std::pair<iterator, bool> emplace(Args&&... args) {
    return insert(value_type(std::forward<Args>(args)...));
  }
  // Sets the value for key, adding the entry when it is missing.
  template <typename Value>
  std::pair<iterator, bool> insert_or_assign(std::string key, Value&& value) {
    iterator it = lower_bound(key);
    if (it != end() && it->first == key) {
      it->second = std::forward<Value>(value);
      return {it, false};
    }
    return {m_entries.emplace(it, std::move(key), std::forward<Value>(value)), true};
  }

  // Removes the entry for key; returns how many were removed (0 or 1).
  size_type erase(const std::string& key);
  iterator erase(const_iterator position) { return m_entries.erase(position); }

  bool operator==(const JsonMap& other) const { return m_entries == other.m_entries; }
  bool operator!=(const JsonMap& other) const { return m_entries != other.m_entries; }
  // Lexicographic over the (key, value) entries in key order.
  bool operator<(const JsonMap& other) const;

 private:
  friend struct JsonMapBuilder;

  iterator lower_bound(const std::string& key);
  const_iterator lower_bound(const std::string& key) const;

  std::vector<value_type> m_entries;
};

}  // namespace tidejson
