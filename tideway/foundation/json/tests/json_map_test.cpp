/*
 * Checks that JsonMap behaves as an ordered map with unique keys. keys() lists the keys in
 * iteration order, so the tests can compare the whole sequence after a run of changes and catch
 * misplaced or leftover entries.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tidejson/json.h"

namespace tidejson {
namespace {

std::vector<std::string> keys(const JsonMap& map) {
  std::vector<std::string> out;
  for (const auto& [key, value] : map) out.push_back(key);
  return out;
}

TEST(JsonMap, KeepsOneEntryPerKeyInByteOrder) {
  JsonMap map{{"b", 1}, {"\xc3\xa9", 2}, {"B", 3}, {"a", 4}, {"b", 5}, {"", 6}};
  // Bytes compare as unsigned: 'B' (0x42) comes before 'a' (0x61), and 0xc3 comes last. Compared
  // as signed chars, 0xc3 would be negative and sort before 'B'.
  EXPECT_EQ(keys(map), (std::vector<std::string>{"", "B", "a", "b", "\xc3\xa9"}));
  // Like std::map, construction keeps the first of repeated keys.
  EXPECT_EQ(map.at("b").as_int(), 1);
  EXPECT_EQ(map.size(), 5u);
}

TEST(JsonMap, InsertsLooksUpAndErases) {
  JsonMap map;
  EXPECT_TRUE(map.empty());
  EXPECT_TRUE(map.insert({"m", 1}).second);
  // insert leaves the existing entry alone and returns an iterator to it, so "m" is still 1;
  // insert_or_assign below also returns false but replaces the value with 3.
  auto again = map.insert({"m", 2});
  EXPECT_FALSE(again.second);
  EXPECT_EQ(again.first->second.as_int(), 1);
  EXPECT_TRUE(map.emplace("c", "x").second);
  EXPECT_FALSE(map.insert_or_assign("m", 3).second);
  EXPECT_TRUE(map.insert_or_assign("z", 4).second);
  map["a"] = JsonList{1};
  Json& created = map["n"];
  EXPECT_EQ(created.get_type(), Json::null_type);
  EXPECT_EQ(keys(map), (std::vector<std::string>{"a", "c", "m", "n", "z"}));
  EXPECT_EQ(map.at("m").as_int(), 3);
  EXPECT_EQ(map.count("c"), 1u);
  EXPECT_EQ(map.count("q"), 0u);
  EXPECT_EQ(map.find("q"), map.end());
  EXPECT_EQ(map.find("z")->second.as_int(), 4);
  EXPECT_THROW(map.at("q"), std::out_of_range);
  EXPECT_EQ(map.erase("c"), 1u);
  EXPECT_EQ(map.erase("c"), 0u);
  map.erase(map.find("a"));
  EXPECT_EQ(keys(map), (std::vector<std::string>{"m", "n", "z"}));
  const JsonMap& view = map;
  EXPECT_EQ(view.find("n")->first, "n");
  map.clear();
  EXPECT_TRUE(map.empty());
}

TEST(JsonMap, ComparesEntriesInKeyOrder) {
  EXPECT_EQ((JsonMap{{"a", 1}, {"b", 2}}), (JsonMap{{"b", 2}, {"a", 1.0}}));
  EXPECT_NE((JsonMap{{"a", 1}}), (JsonMap{{"a", 2}}));
  // A map that is a prefix of another is the lesser one. In the next line the keys decide before
  // the values: "a" < "b" although 9 > 0.
  EXPECT_LT((JsonMap{{"a", 1}}), (JsonMap{{"a", 1}, {"b", 0}}));
  EXPECT_LT((JsonMap{{"a", 9}}), (JsonMap{{"b", 0}}));
}

}  // namespace
}  // namespace tidejson
