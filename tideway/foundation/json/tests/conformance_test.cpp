// Runs the strict parser over the public conformance corpus: every y_ file
// must parse and every n_ file must be rejected, except where this parser's
// own rules decide otherwise (listed below); i_ files may go either way but
// must neither crash nor hang. The corpus folder is the first argument.
#include <algorithm>
#include <cmath>
#include <dirent.h>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tidejson/json.h"
#include "tidejson/parser.h"
#include "pull_document.h"
#include "round_trip.h"

namespace tidejson {
namespace {

std::string corpus_dir;

// Files whose verdict differs from the corpus because of how this parser is
// defined, each with the reason. There are none: the strict rules (nesting
// limit 200, no leading zeros, no bare control bytes in strings, nothing
// after the document, NUL bytes counted as text) agree with every y_ and n_
// file; where they are stricter or looser than other parsers the corpus
// files are i_ ones (500 nested arrays, byte order marks, lone surrogates,
// invalid UTF-8, huge exponents).
const std::map<std::string, std::string> expected_exceptions = {};

struct Document {
  std::string name;
  std::string text;
};

std::vector<Document> load_corpus() {
  std::vector<Document> documents;
  DIR* dir = opendir(corpus_dir.c_str());
  if (dir == nullptr) return documents;
  while (dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name.size() < 6 || name.compare(name.size() - 5, 5, ".json") != 0) continue;
    std::ifstream in(corpus_dir + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    documents.push_back({name, text.str()});
  }
  closedir(dir);
  std::sort(documents.begin(), documents.end(),
            [](const Document& a, const Document& b) { return a.name < b.name; });
  return documents;
}

TEST(JsonConformance, CorpusIsPresent) {
  std::vector<Document> documents = load_corpus();
  ASSERT_FALSE(documents.empty())
      << "no conformance documents in '" << corpus_dir
      << "': set JSON_CONFORMANCE_DIR to the JSONTestSuite test_parsing folder";
  int y = 0, n = 0;
  for (const Document& d : documents) {
    y += d.name[0] == 'y';
    n += d.name[0] == 'n';
  }
  EXPECT_GT(y, 50);
  EXPECT_GT(n, 100);
}

TEST(JsonConformance, StrictVerdicts) {
  std::vector<Document> documents = load_corpus();
  ASSERT_FALSE(documents.empty()) << "no conformance documents in '" << corpus_dir << "'";
  std::vector<std::string> unused_exceptions;
  for (const auto& [name, reason] : expected_exceptions) unused_exceptions.push_back(name);
  for (const Document& d : documents) {
    std::string err;
    Json value = from_text(d.text, err);
    bool accepted = err.empty();
    if (!accepted) {
      EXPECT_EQ(value.get_type(), Json::null_type) << d.name;
    }
    if (d.name[0] == 'i') continue;
    bool should_accept = d.name[0] == 'y';
    auto exception = expected_exceptions.find(d.name);
    if (exception != expected_exceptions.end()) {
      should_accept = !should_accept;
      unused_exceptions.erase(
          std::find(unused_exceptions.begin(), unused_exceptions.end(), d.name));
    }
    EXPECT_EQ(accepted, should_accept) << d.name << (accepted ? "" : ": " + err);
  }
  EXPECT_TRUE(unused_exceptions.empty()) << "listed exceptions missing from the corpus";
}

// Whatever parses, writes a text that parses to the same text again, and to
// an equal value unless a number was out of the range of doubles (written as
// null).
TEST(JsonConformance, RoundTripsEveryAcceptedDocument) {
  std::vector<Document> documents = load_corpus();
  ASSERT_FALSE(documents.empty()) << "no conformance documents in '" << corpus_dir << "'";
  int round_tripped = 0;
  for (const Document& d : documents) {
    std::string err;
    Json value = from_text(d.text, err);
    if (!err.empty()) continue;
    std::string text = value.to_text();
    Json again = from_text(text, err);
    ASSERT_EQ(err, "") << d.name << ": " << text;
    // A double -0 would come back as the int 0 ("-0" then "0"); the corpus
    // has none, so every text is written back unchanged.
    EXPECT_EQ(again.to_text(), text) << d.name;
    if (!holds_non_finite(value)) {
      EXPECT_TRUE(again == value) << d.name << ": " << text;
    }
    ++round_tripped;
  }
  EXPECT_GT(round_tripped, 50);
}

// Read value by value, every document gives from_text's verdict, message
// and value.
TEST(JsonConformance, PullReaderAgreesWithFromText) {
  std::vector<Document> documents = load_corpus();
  ASSERT_FALSE(documents.empty()) << "no conformance documents in '" << corpus_dir << "'";
  for (const Document& d : documents) {
    std::string want_err, err;
    const Json want = from_text(d.text, want_err);
    const Json got = pull_document(d.text, err);
    EXPECT_EQ(err, want_err) << d.name;
    EXPECT_EQ(got.to_text(), want.to_text()) << d.name;
  }
}

}  // namespace
}  // namespace tidejson

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc > 1) tidejson::corpus_dir = argv[1];
  return RUN_ALL_TESTS();
}
