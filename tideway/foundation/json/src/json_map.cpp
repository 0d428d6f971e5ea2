// The sorted entry array behind JsonMap.
#include <algorithm>
#include <stdexcept>

#include "tidejson/json_map.h"
#include "compare.h"

namespace tidejson {

namespace {

// Compares an entry with a bare key, so the binary searches need no temporary entry. Its byte
// order must agree with JsonMapBuilder::compare, which orders the entries of parsed objects;
// otherwise lookups would miss members.
bool key_less(const JsonMap::value_type& entry, const std::string& key) {
  return entry.first < key;
}

}  // namespace

// Going through insert lets the list come in any order; of repeated keys the first is kept,
// whereas the parser keeps the last.
JsonMap::JsonMap(std::initializer_list<value_type> entries) {
  m_entries.reserve(entries.size());
  for (const value_type& entry : entries) insert(entry);
}

// Gives the first entry not below key, or end(), which is also where a new entry must go to keep
// the order.
JsonMap::iterator JsonMap::lower_bound(const std::string& key) {
  return std::lower_bound(m_entries.begin(), m_entries.end(), key, key_less);
}

JsonMap::const_iterator JsonMap::lower_bound(const std::string& key) const {
  return std::lower_bound(m_entries.begin(), m_entries.end(), key, key_less);
}

JsonMap::iterator JsonMap::find(const std::string& key) {
  iterator it = lower_bound(key);
  // The search may land on a greater key: among "a" and "c", looking for "b" finds "c".
  return it != end() && it->first == key ? it : end();
}

JsonMap::const_iterator JsonMap::find(const std::string& key) const {
  const_iterator it = lower_bound(key);
  return it != end() && it->first == key ? it : end();
}

Json& JsonMap::at(const std::string& key) {
  iterator it = find(key);
  if (it == end()) throw std::out_of_range("JsonMap::at: no member " + key);
  return it->second;
}

const Json& JsonMap::at(const std::string& key) const {
  const_iterator it = find(key);
  if (it == end()) throw std::out_of_range("JsonMap::at: no member " + key);
  return it->second;
}

Json& JsonMap::operator[](const std::string& key) {
  iterator it = lower_bound(key);
  // A missing key gains a null member. The iterator is taken anew because inserting can move the
  // entries.
  if (it == end() || it->first != key) it = m_entries.emplace(it, key, Json());
  return it->second;
}

Json& JsonMap::operator[](std::string&& key) {
  iterator it = lower_bound(key);
  // The key is moved from only when it is absent from the map.
  if (it == end() || it->first != key) it = m_entries.emplace(it, std::move(key), Json());
  return it->second;
}

std::pair<JsonMap::iterator, bool> JsonMap::insert(const value_type& entry) {
  iterator it = lower_bound(entry.first);
  // An existing member keeps its value, and false reports that nothing was inserted.
  if (it != end() && it->first == entry.first) return {it, false};
  return {m_entries.insert(it, entry), true};
}

std::pair<JsonMap::iterator, bool> JsonMap::insert(value_type&& entry) {
  iterator it = lower_bound(entry.first);
  if (it != end() && it->first == entry.first) return {it, false};
  return {m_entries.insert(it, std::move(entry)), true};
}

bool JsonMap::operator<(const JsonMap& other) const { return compare(*this, other) < 0; }

JsonMap::size_type JsonMap::erase(const std::string& key) {
  iterator it = find(key);
  if (it == end()) return 0;
  m_entries.erase(it);
  return 1;
}

}  // namespace tidejson
