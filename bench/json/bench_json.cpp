// Parse and write throughput of tidejson on a generated feed answer of about
// 1 MB (an object holding an array of posts with nested objects, escaped and
// non-ASCII strings, 64-bit ids and doubles) and on a small document of a
// few hundred bytes. The MB/s counter counts 10^6 bytes of JSON text.
#include <cstdint>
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

void BM_ParseLarge(benchmark::State& state) { parse(state, large_document()); }
void BM_ParseSmall(benchmark::State& state) { parse(state, small_document()); }
void BM_WriteLarge(benchmark::State& state) { write(state, large_document()); }
void BM_WriteSmall(benchmark::State& state) { write(state, small_document()); }
void BM_ToTextLarge(benchmark::State& state) { to_text(state, large_document()); }
void BM_ToTextSmall(benchmark::State& state) { to_text(state, small_document()); }

BENCHMARK(BM_ParseLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseSmall);
BENCHMARK(BM_WriteLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteSmall);
BENCHMARK(BM_ToTextLarge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToTextSmall);

}  // namespace

BENCHMARK_MAIN();
