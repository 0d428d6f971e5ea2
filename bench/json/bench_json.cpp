// Parse and write throughput of tidejson on two generated documents, each in
// a large and a small size:
// - a synthetic answer of about 1 MB (an object holding an array of posts
//   with nested objects, escaped and non-ASCII strings, 64-bit ids and
//   doubles) and a small one of a few hundred bytes, both written by tidejson
//   itself;
// - a feed answer as the feed service sends it (1,500 posts of about 450
//   bytes, and a single post), written as raw text: members in the service's
//   order, URLs with escaped slashes, escapes and raw UTF-8 Chinese text in
//   the messages, six-decimal doubles, 64-bit tokens and dates, nested media
//   and link-preview objects.
// The feed figures stand beside a plain memcpy of the same bytes, for scale.
// The MB/s counter counts 10^6 bytes of JSON text.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "tidejson/json.h"
#include "tidejson/parser.h"

namespace {

using tidejson::Json;
using tidejson::JsonList;
using tidejson::JsonMap;

const char* const words[] = {"sunset",      "harbour",   "coffee",      "train",    "Grüße",
                             "naïve",       "日本語",    "café",        "😀",        "\"quoted\"",
                             "line\nbreak", "tab\there", "back\\slash", "mountain", "river",
                             "Привет",      "release",   "weekend",     "concert",  "ὕδωρ"};

std::string sentence(std::mt19937_64& random, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    if (i) out += ' ';
    out += words[random() % (sizeof words / sizeof words[0])];
  }
  return out;
}

Json post(std::mt19937_64& random, int index) {
  const long long id = 7000000000000000000LL / 10 + static_cast<long long>(random() % 1000000000);
  JsonList tags;
  for (int t = 0, n = 1 + static_cast<int>(random() % 4); t < n; ++t)
    tags.push_back(sentence(random, 1));
  JsonList media;
  for (int m = 0, n = static_cast<int>(random() % 3); m < n; ++m) {
    media.push_back(JsonMap{
        {"url", "https://media.example.com/p/" + std::to_string(id) + "/" + std::to_string(m) +
                    ".jpg?size=large&v=2"},
        {"width", 640 + static_cast<int>(random() % 1000)},
        {"height", 480 + static_cast<int>(random() % 1000)},
        {"ratio", 0.5 + static_cast<double>(random() % 1000) / 997.0},
    });
  }
  return JsonMap{
      {"id", id},
      {"type", index % 7 == 0 ? "ad" : "post"},
      {"author",
       JsonMap{
           {"id", static_cast<long long>(random() % 100000000000LL)},
           {"name", sentence(random, 2)},
           {"avatar", "https://media.example.com/a/" + std::to_string(random() % 100000) + ".png"},
           {"verified", random() % 2 == 0},
       }},
      {"text", sentence(random, 12 + static_cast<int>(random() % 20))},
      {"created_at", 1700000000000LL + static_cast<long long>(random() % 100000000)},
      {"score", static_cast<double>(random() % 100000) / 7.0},
      {"location", JsonMap{{"lat", -90.0 + static_cast<double>(random() % 180000) / 1000.3},
                           {"lon", -180.0 + static_cast<double>(random() % 360000) / 1000.7}}},
      {"tags", tags},
      {"media", media},
      {"likes", static_cast<int>(random() % 50000)},
      {"liked", random() % 3 == 0},
      {"reply_to", nullptr},
  };
}

const std::string& large_document() {
  static const std::string text = [] {
    std::mt19937_64 random(2024);
    JsonList posts;
    std::size_t size = 0;
    for (int i = 0; size < 1000000 || i < 1000; ++i) {
      posts.push_back(post(random, i));
      size += posts.back().to_text().size() + 2;
    }
    return Json(JsonMap{{"result", 0}, {"next_cursor", "c2VjcmV0LWN1cnNvcg=="}, {"posts", posts}})
        .to_text();
  }();
  return text;
}

const std::string& small_document() {
  static const std::string text = [] {
    std::mt19937_64 random(7);
    return Json(JsonMap{{"result", 0}, {"data", post(random, 1)}}).to_text();
  }();
  return text;
}

// ---- the feed answer

const char* const feed_words[] = {
    "今天",         "天气",         "很好",        "我们",  "去公园",  "散步",     "周末",
    "音乐会",       "咖啡",         "火车站",      "晚安",  "朋友们",  "新年快乐", "照片",
    "sunset",       "harbour",      "coffee",      "train", "weekend", "photo",    "caf\\u00e9",
    "\\\"nice\\\"", "line\\nbreak", "tab\\tafter", "a\\/b", "see you", "ok",       "lol"};

// Words drawn from the first `choices` of feed_words (the first fourteen are
// the Chinese ones, which need no escapes).
std::string feed_sentence(std::mt19937_64& random, int count,
                          std::size_t choices = sizeof feed_words / sizeof feed_words[0]) {
  std::string out;
  for (int i = 0; i < count; ++i) {
    const char* word = feed_words[random() % choices];
    // Chinese words run together; the others take a blank.
    if (i != 0 && (static_cast<unsigned char>(word[0]) < 0x80 ||
                   static_cast<unsigned char>(out.back()) < 0x80))
      out += ' ';
    out += word;
  }
  return out;
}

// A decimal with six digits after the point, as the service writes them.
std::string six_decimals(std::mt19937_64& random, long long whole_range, bool signed_value) {
  long long micro =
      static_cast<long long>(random() % static_cast<unsigned long long>(whole_range * 1000000));
  if (signed_value && random() % 2 == 0) micro = -micro;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%s%lld.%06lld", micro < 0 ? "-" : "",
                (micro < 0 ? -micro : micro) / 1000000, (micro < 0 ? -micro : micro) % 1000000);
  return buf;
}

// Each part is appended in its own statement, so that the draws from random
// come in one fixed order whatever the compiler.
std::string feed_post(std::mt19937_64& random) {
  const std::string group = std::to_string(random() % 100000);
  const std::string token =
      std::to_string(1000000000000000000ULL + random() % 8000000000000000000ULL);
  std::string out = "{\"type\": 1, \"data\": {\"groupId\": \"g" + group +
                    "\", \"groupUri\": \"pg:" + group + "\", \"creatorIcn\": \"icn" + group +
                    "\", \"groupName\": \"";
  out += feed_sentence(random, 1 + static_cast<int>(random() % 2));
  out += "\", \"seq\": " + std::to_string(random() % 100000);
  out += ", \"tok\": \"" + token + "\", \"date\": ";
  out += std::to_string(1500000000000LL + static_cast<long long>(random() % 100000000000LL));
  out += ", \"txt\": \"";
  out += feed_sentence(random, 2 + static_cast<int>(random() % 5));
  out += "\", \"mediaType\": " + std::to_string(1 + random() % 8);
  out += ", \"objid\": \"o" + token + "\", \"likeCount\": " + std::to_string(random() % 5000);
  out += ", \"isLiked\": " + std::to_string(random() % 2);
  out += ", \"creatorName\": \"";
  out += feed_sentence(random, 1);
  out += '"';
  if (random() % 4 == 0) {
    out += ", \"media\": {\"id\": " + token + ", \"url\": \"https:\\/\\/m.example.org\\/o\\/" +
           token + ".jpg\", \"w\": " + std::to_string(320 + random() % 1600);
    out += ", \"h\": " + std::to_string(240 + random() % 1200);
    out += ", \"ratio\": " + six_decimals(random, 2, false);
    out += ", \"geo\": {\"lat\": " + six_decimals(random, 90, true);
    out += ", \"lng\": " + six_decimals(random, 180, true) + "}}";
  }
  if (random() % 5 == 0) {
    // The link preview is JSON text inside a string.
    out += ", \"clientInfo\": \"{\\\"Title\\\": \\\"";
    out += feed_sentence(random, 2, 14);
    out += "\\\", \\\"URL\\\": \\\"https:\\\\/\\\\/www.example.org\\\\/a\\\\/" + group +
           "\\\", \\\"Type\\\": \\\"video\\\"}\"";
  } else {
    out += ", \"clientInfo\": null";
  }
  out += "}, \"share\": {\"url\": \"https:\\/\\/s.example.org\\/p\\/" + group + "\"}}";
  return out;
}

std::string feed_answer(std::mt19937_64& random, int posts) {
  std::string out = "{\"result\": 0, \"feed\": [";
  for (int i = 0; i < posts; ++i) {
    if (i != 0) out += ", ";
    // Now and then an entry of another item type, which carries no post.
    out += i % 50 == 49 ? std::string("{\"type\": 2}") : feed_post(random);
  }
  out += "]}";
  return out;
}

const std::string& feed_large() {
  static const std::string text = [] {
    std::mt19937_64 random(5142);
    return feed_answer(random, 1500);
  }();
  return text;
}

const std::string& feed_small() {
  static const std::string text = [] {
    std::mt19937_64 random(42);
    return feed_answer(random, 1);
  }();
  return text;
}

void report(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
  state.counters["MB/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(bytes) / 1e6,
                         benchmark::Counter::kIsRate);
  state.counters["bytes"] = static_cast<double>(bytes);
}

void parse(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    std::string err;
    Json value = tidejson::from_text(text, err);
    benchmark::DoNotOptimize(value);
    if (!err.empty()) state.SkipWithError(err.c_str());
  }
  report(state, text.size());
}

// Serialisation into the caller's string (write_to), reused between runs.
void write(benchmark::State& state, const std::string& text) {
  std::string err;
  const Json value = tidejson::from_text(text, err);
  std::string out;
  for (auto _ : state) {
    out.clear();
    value.write_to(out);
    benchmark::DoNotOptimize(out);
  }
  report(state, text.size());
}

// Serialisation into a new string each time (to_text), so it also counts the
// string's growth and, for the large document, the fresh pages it touches.
void to_text(benchmark::State& state, const std::string& text) {
  std::string err;
  const Json value = tidejson::from_text(text, err);
  for (auto _ : state) {
    std::string out = value.to_text();
    benchmark::DoNotOptimize(out);
  }
  report(state, text.size());
}

// The same bytes copied into a kept buffer, for scale.
void copy(benchmark::State& state, const std::string& text) {
  std::string out(text.size(), '\0');
  for (auto _ : state) {
    std::memcpy(out.data(), text.data(), text.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  report(state, text.size());
}

void BM_ParseLarge(benchmark::State& state) { parse(state, large_document()); }
void BM_ParseSmall(benchmark::State& state) { parse(state, small_document()); }
void BM_WriteLarge(benchmark::State& state) { write(state, large_document()); }
void BM_WriteSmall(benchmark::State& state) { write(state, small_document()); }
void BM_ToTextLarge(benchmark::State& state) { to_text(state, large_document()); }
void BM_ToTextSmall(benchmark::State& state) { to_text(state, small_document()); }

void BM_FeedMemcpyLarge(benchmark::State& state) { copy(state, feed_large()); }
void BM_FeedMemcpySmall(benchmark::State& state) { copy(state, feed_small()); }
void BM_FeedParseLarge(benchmark::State& state) { parse(state, feed_large()); }
void BM_FeedParseSmall(benchmark::State& state) { parse(state, feed_small()); }
void BM_FeedWriteLarge(benchmark::State& state) { write(state, feed_large()); }
void BM_FeedWriteSmall(benchmark::State& state) { write(state, feed_small()); }
void BM_FeedToTextLarge(benchmark::State& state) { to_text(state, feed_large()); }
void BM_FeedToTextSmall(benchmark::State& state) { to_text(state, feed_small()); }

BENCHMARK(BM_ParseLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseSmall);
BENCHMARK(BM_WriteLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteSmall);
BENCHMARK(BM_ToTextLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToTextSmall);
BENCHMARK(BM_FeedMemcpyLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FeedMemcpySmall);
BENCHMARK(BM_FeedParseLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FeedParseSmall);
BENCHMARK(BM_FeedWriteLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FeedWriteSmall);
BENCHMARK(BM_FeedToTextLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FeedToTextSmall);

}  // namespace

BENCHMARK_MAIN();
