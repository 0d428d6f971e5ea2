/*
 * Turns JSON into posts, link previews and ads, and checks what the objects hold and the text they
 * are written back as. Input text usually goes through parse() to a document, then to a parse_
 * reader whose getters are checked; posts and previews also go back through a _to_json writer, and
 * its exact text is compared. Posts have a second way in, straight from text, which is held to the
 * document reader's result and log lines. Log captures sit around the readers, and error_lines()
 * reduces them to the bare messages the case tables list.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform_info/media_urls.h"
#include "fakes.h"
#include "feed/ads_item.h"
#include "feed/feed_post_item.h"
#include "feed/feed_post_items_collection.h"
#include "feed/feed_post_url_item.h"
#include "tidejson/json_map.h"
#include "tidejson/parser.h"

namespace feed {
namespace {

using feed_gen::feed_post_item_type;
using feed_gen::feed_post_media_type;
using feed_gen::feed_post_url_item_media_type;
using tidejson::Json;

// A parse error is reported with the text that caused it, but the test goes on with whatever
// document came back. The input must therefore be valid JSON; a bare "null" counts as valid, and
// some tests below pass it on purpose.
Json parse(const std::string& text) {
  std::string err;
  Json json = tidejson::from_text(text, err);
  EXPECT_EQ(err, "") << text;
  return json;
}

// A post of item type 1 whose "data" is `data` (JSON text of its members).
std::shared_ptr<FeedPostItem> post_with(const std::string& data) {
  // The members are pasted between the braces, so `data` carries no braces of its own and "" gives
  // an empty "data" object. For example, "seq": 3 becomes {"type": 1, "data": {"seq": 3}, "share":
  // {"url": "s"}}. With "type", "data" and "share" present, no missing-tag error gets into the log
  // lines a test compares.
  auto item = parse_feed_post_item(
      parse(R"({"type": 1, "data": {)" + data + R"(}, "share": {"url": "s"}})"));
  // ASSERT_TRUE needs a function returning void, so a null item is reported here and still
  // returned to the caller.
  EXPECT_TRUE(item);
  return item;
}

// Keeps the lines that start with "e " and cuts them after the second space, so the level and the
// word after it go: "e x some message" becomes "some message". The search starts at index 2 to
// step over the first space. With no second space, find() gives npos, npos + 1 wraps to 0 and the
// whole line is kept.
std::vector<std::string> error_lines(fakes::LogCapture& capture) {
  std::vector<std::string> out;
  for (const auto& line : capture.lines())
    if (line.rfind("e ", 0) == 0) out.push_back(line.substr(line.find(' ', 2) + 1));
  return out;
}

// "clientInfo" is a JSON object inside a JSON string, hence the escaped quotes, and "tok" is a
// number written as text. The like members start at 0 so that a test can tell them from the
// default count of -1 and from the values it sets later.
const char kFeedPost[] = R"({"type": 1,
  "data": {"groupId": "g1", "groupUri": "pg:cats", "creatorIcn": "icn1", "groupName": "Cats",
           "seq": 42, "tok": "12345678901234", "date": 1500000000000, "txt": "hello",
           "mediaType": 3, "objid": "obj1", "likeCount": 0, "isLiked": 0, "creatorName": "Ann",
           "clientInfo": "{\"Title\": \"T\", \"URL\": \"https://www.example.org/a/b\", \"ThumbnailURL\": \"https://t.example.org/x.jpg\", \"Type\": \"video\"}"},
  "share": {"url": "https://s.example.org/p/1"}})";

// Reads a full post, changes two members, and pins the stored text character by character, so a
// renamed key or another spacing in the writer fails here.
TEST(FeedPostItemTest, ReadsEveryFieldOfAPostAndStoresItAsExactText) {
  fakes::ScopedLogCapture log;
  auto item = parse_feed_post_item(parse(kFeedPost));
  ASSERT_TRUE(item);
  EXPECT_EQ(item->get_item_type(), feed_post_item_type::POST);
  EXPECT_EQ(item->get_conversation_id(), "g1");
  EXPECT_EQ(item->get_conversation_uri(), "pg:cats");
  EXPECT_EQ(item->get_conversation_icon_object_id(), "icn1");
  EXPECT_EQ(item->get_conversation_name(), "Cats");
  EXPECT_EQ(item->get_message_sequence(), 42);
  EXPECT_EQ(item->get_message_token(), 12345678901234LL);
  EXPECT_EQ(item->get_message_timestamp(), 1500000000000LL);
  EXPECT_EQ(item->get_message_text(), "hello");
  EXPECT_EQ(item->get_media_type(), feed_post_media_type::VIDEO);
  EXPECT_EQ(item->get_object_id(), "obj1");
  EXPECT_EQ(item->get_like_count(), 0);
  EXPECT_FALSE(item->get_is_liked_by_current_user());
  EXPECT_EQ(item->get_creator_name(), "Ann");
  EXPECT_EQ(item->get_share_url(), "https://s.example.org/p/1");
  auto url = item->get_url();
  ASSERT_TRUE(url);
  EXPECT_EQ(url->get_title(), "T");
  EXPECT_EQ(url->get_url(), "https://www.example.org/a/b");
  EXPECT_EQ(url->get_thumbnail_url(), "https://t.example.org/x.jpg");
  EXPECT_EQ(url->get_media_type(), feed_post_url_item_media_type::VIDEO);
  EXPECT_EQ(url->get_domain(), "example.org");
  EXPECT_TRUE(error_lines(*log.capture).empty());

  // Changed after reading, so the text below must come from the item's present values and not from
  // the JSON it was read from.
  item->set_like_count(1);
  item->set_is_liked_by_current_user(true);
  // Keys come out in sorted order, not in the order of the input, inside "clientInfo" as well. The
  // liked flag is written as the number 1, the token stays quoted text, and the preview goes back
  // into a string with its quotes escaped.
  EXPECT_EQ(
      feed_post_item_to_json(item).to_text(),
      R"({"data": {"clientInfo": "{\"ThumbnailURL\": \"https://t.example.org/x.jpg\", \"Title\": \"T\", \"Type\": \"video\", \"URL\": \"https://www.example.org/a/b\"}", )"
      R"("creatorIcn": "icn1", "creatorName": "Ann", "date": 1500000000000, "groupId": "g1", )"
      R"("groupName": "Cats", "groupUri": "pg:cats", "isLiked": 1, "likeCount": 1, "mediaType": 3, )"
      R"("objid": "obj1", "seq": 42, "tok": "12345678901234", "txt": "hello"}, )"
      R"("share": {"url": "https://s.example.org/p/1"}, "type": 1})");

  // What is written reads back to the same text.
  auto again = parse_feed_post_item(feed_post_item_to_json(item));
  EXPECT_EQ(feed_post_item_to_json(again).to_text(), feed_post_item_to_json(item).to_text());
}

// The strings are long so that they would usually live in their own heap buffer, where taking one
// over differs from copying it. Both ways of passing the document must give equal posts.
TEST(FeedPostItemTest, APostTheCallerKeepsIsCopiedAndOneHandedOverGivesUpItsStrings) {
  const std::string text =
      R"({"type": 1, "data": {"groupUri": "pg:a group name beyond the short form",
      "txt": "a message text that is longer than any short string", "seq": 7,
      "clientInfo": "{\"Title\": \"a link preview title of some length\"}"},
      "share": {"url": "https://s.example.org/a/share/url/of/some/length"}})";
  const Json kept = parse(text);
  // Taken before the read, as the reference that shows whether reading took anything out of the
  // caller's document.
  const std::string before = kept.to_text();
  auto copied = parse_feed_post_item(kept);
  // The caller's document, and every handle into it, is as it was.
  EXPECT_EQ(kept.to_text(), before);
  // This document is a temporary that the test keeps no handle to, so its strings are free to be
  // taken; the loop below checks that they arrived whole.
  auto handed_over = parse_feed_post_item(parse(text));
  for (const auto& item : {copied, handed_over}) {
    ASSERT_TRUE(item);
    EXPECT_EQ(item->get_conversation_uri(), "pg:a group name beyond the short form");
    EXPECT_EQ(item->get_message_text(), "a message text that is longer than any short string");
    EXPECT_EQ(item->get_share_url(), "https://s.example.org/a/share/url/of/some/length");
    ASSERT_TRUE(item->get_url());
    EXPECT_EQ(item->get_url()->get_title(), "a link preview title of some length");
  }
  EXPECT_EQ(feed_post_item_to_json(copied).to_text(),
            feed_post_item_to_json(handed_over).to_text());
}

// A post read straight from its text is the post of the text's document,
// with the same log lines; the stored form is read without a document, and
// anything else is left to the document reader.
TEST(FeedPostItemTest, ReadsAPostFromItsTextAsFromItsDocument) {
  struct Case {
    std::string text;
    bool direct;  // read without a document
  };
  // Produced by the writer itself, so the first case follows the stored form if that form changes.
  const std::string stored =
      feed_post_item_to_json(parse_feed_post_item(parse(kFeedPost))).to_text();
  // Without a preview the writer puts null under "clientInfo", which is a stored form too and must
  // also be read directly.
  auto no_preview = parse_feed_post_item(parse(kFeedPost));
  no_preview->set_url(nullptr);
  // Arrays as deep as the nesting limit lets them be in "data".
  const std::string deep = std::string(199, '[') + std::string(199, ']');
  const Case cases[] = {
      // What the store writes, and other forms of the same.
      {stored, true},
      {feed_post_item_to_json(no_preview).to_text(), true},
      {R"({"type": 0})", true},
      {kFeedPost, true},
      {" {\"type\" : 1 } \n", true},
      {R"({"x": [1, {"y": null}], "type": 1, "data": {"zz": {"a": [true]}, "groupId": "g"},
          "share": {"other": 1, "url": "u"}})",
       true},
      {R"({"typ\u0065": 1, "d\u0061ta": {"txt": "a\"b\\n\u00e9\ud83d\ude00"}, "share": {"url": "u"}})",
       true},
      {R"({"type": 1, "data": {"likeCount": null, "groupId": null, "clientInfo": null},
          "share": {"url": "u"}})",
       true},
      {R"({"type": 1, "data": {"date": 5, "seq": -2147483648, "tok": " -12x"}, "share": {}})",
       true},
      {R"({"type": 1, "data": {"clientInfo": "{\"Type\": \"audio\", \"x\": [{}], \"URL\": \"u\"}"}})",
       true},
      {R"({"type": 1})", true},
      {R"({"share": {"url": "u"}, "type": 1})", true},
      {R"({"type": 2, "data": {"groupId": "g"}, "share": {"url": "u"}})", true},
      {R"({"type": 1, "data": {"x": )" + deep + "}}", true},
      // Repeated keys: the last one counts.
      {R"({"type": 1, "type": 2})", false},
      {R"({"type": 1, "data": {"groupId": "a", "groupId": "b"}})", false},
      {R"({"type": 1, "data": {"groupId": "a"}, "data": {"txt": "b"}})", false},
      {R"({"type": 1, "share": {"url": "a", "url": "b"}})", false},
      {R"({"type": 1, "data": {"likeCount": 3, "likeCount": null}})", false},
      {R"({"type": 1, "data": {"clientInfo": "{\"Title\": \"a\", \"Title\": \"b\"}"}})", false},
      // Members of other kinds than the store writes.
      {R"({"type": "1"})", false},
      {R"({"type": null, "data": {"groupId": "g"}})", false},
      {R"({"type": 1.0})", false},
      {R"({"type": 4294967297})", false},
      {R"({"type": 1, "data": {"seq": "7"}})", false},
      {R"({"type": 1, "data": {"seq": 1.9}})", false},
      {R"({"type": 1, "data": {"seq": 4294967296}})", false},
      {R"({"type": 1, "data": {"isLiked": true, "likeCount": false}})", false},
      {R"({"type": 1, "data": {"tok": 12345678901234}})", false},
      {R"({"type": 1, "data": {"date": 1.5e3}})", false},
      {R"({"type": 1, "data": {"date": 1e30}})", false},
      {R"({"type": 1, "data": {"txt": 5, "groupId": ["g"]}})", false},
      {R"({"type": 1, "data": null, "share": "x"})", false},
      {R"({"type": 1, "data": [], "share": {"url": null}})", false},
      {R"({"type": 1, "data": {"clientInfo": 5}})", false},
      {R"({"type": 1, "data": {"clientInfo": "{"}})", false},
      {R"({"type": 7, "data": {"groupId": "g", "clientInfo": "{"}})", false},
      {R"({"type": 1, "data": {"clientInfo": "[1]"}})", false},
      {R"({"type": 1, "data": {"clientInfo": "{} x"}})", false},
      {R"({"type": 1, "data": {"clientInfo": "{\"Type\": 1, \"URL\": null}"}})", false},
      {R"({"data": {"groupId": "g"}})", false},
      // No object, or no JSON.
      {"[1]", false},
      {"\"post\"", false},
      {"3", false},
      {"true", false},
      {"null", false},
      {"", false},
      {"{", false},
      {R"({"type": 1} x)", false},
      {R"({"type": 1,})", false},
      {R"({"type": 1, "data": {"txt": "a)" + std::string("\x01", 1) + R"("}})", false},
      {R"({"type": 1, "data": {"x": [)" + deep + "]}}", false},
  };
  // Reads the text three ways: through a document for the wanted result, through the text reader
  // that must match it, and through the direct reader that may decline.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string err;
    // The error text is left unchecked because broken JSON is among the cases. It shows up as a
    // document of null type, the same as the valid text "null".
    const Json document = tidejson::from_text(c.text, err);
    std::shared_ptr<FeedPostItem> want;
    std::vector<std::string> want_errors;
    {
      // This capture ends with the block, so the lines of the document route do not mix with those
      // of the text route captured next.
      fakes::ScopedLogCapture log;
      // The document reader would log "invalid json item type" for a null document. Skipping the
      // call means that for broken text or "null" the text reader has to log no error.
      if (document.get_type() != Json::null_type) want = parse_feed_post_item(document);
      want_errors = error_lines(*log.capture);
    }
    fakes::ScopedLogCapture log;
    // Starts out non-null so that the reader has to clear it: for "[1]" the wanted result is null,
    // and a pointer left untouched would fail the comparison.
    std::shared_ptr<FeedPostItem> got = std::make_shared<FeedPostItem>();
    const bool read = parse_feed_post_item_text(c.text.data(), c.text.size(), got);
    // The result says whether the text gave a document, not whether it gave a post. "[1]" returns
    // true with a null item; "null" and broken text return false.
    EXPECT_EQ(read, document.get_type() != Json::null_type);
    EXPECT_EQ(error_lines(*log.capture), want_errors);
    ASSERT_EQ(got == nullptr, want == nullptr);
    if (want) {
      EXPECT_EQ(got->get_item_type(), want->get_item_type());
      EXPECT_EQ(feed_post_item_to_json(got).to_text(), feed_post_item_to_json(want).to_text());
      // Markers and unknown items are stored as their type alone, so a difference in their preview
      // would not show in the text compared above.
      EXPECT_EQ(got->get_url() == nullptr, want->get_url() == nullptr);
    }
    // Where the direct reader declines it must return false and leave this pointer null, even for
    // text that the document reader can make a post of.
    std::shared_ptr<FeedPostItem> direct;
    EXPECT_EQ(read_feed_post_item_text(c.text.data(), c.text.size(), direct), c.direct);
    EXPECT_EQ(direct != nullptr, c.direct);
  }
}

TEST(FeedPostItemTest, ItemTypesAndMissingPartsKeepTheDefaultsAndLog) {
  struct Case {
    const char* json;
    feed_post_item_type type;
    const char* stored;
    std::vector<std::string> errors;
  };
  // A post that read nothing: numbers are -1, the token is -1 as text, the media type is 1 and the
  // preview is null. The cases below point into this string through c_str(), so it has to outlive
  // them.
  const std::string defaults_stored =
      R"({"data": {"clientInfo": null, "creatorIcn": "", "creatorName": "", "date": -1, )"
      R"("groupId": "", "groupName": "", "groupUri": "", "isLiked": 0, "likeCount": -1, )"
      R"("mediaType": 1, "objid": "", "seq": -1, "tok": "-1", "txt": ""}, "share": {"url": ""}, "type": 1})";
  // A missing "type" keeps the default POST and stops the read, so the "groupId" beside it is not
  // taken and one error is logged. A known type 1 without its parts logs both tags, while empty
  // parts log nothing. Type 7 becomes UNKNOWN and is written as 0, and its missing "share" is not
  // reported.
  const Case cases[] = {
      {R"({"type": 2, "data": {"groupId": "g"}, "share": {"url": "u"}})",
       feed_post_item_type::MARKER,
       R"({"type": 2})",
       {}},
      {R"({"type": 7, "data": {"groupId": "g"}})",
       feed_post_item_type::UNKNOWN,
       R"({"type": 0})",
       {}},
      {R"({"type": 0})", feed_post_item_type::UNKNOWN, R"({"type": 0})", {}},
      {R"({"data": {"groupId": "g"}})",
       feed_post_item_type::POST,
       defaults_stored.c_str(),
       {"Cannot find tag 'type' in post item json"}},
      {R"({"type": 1})",
       feed_post_item_type::POST,
       defaults_stored.c_str(),
       {"Cannot find tag 'data' in post item json", "Cannot find tag 'share' in post item json"}},
      {R"({"type": 1, "data": {}, "share": {}})",
       feed_post_item_type::POST,
       defaults_stored.c_str(),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    fakes::ScopedLogCapture log;
    auto item = parse_feed_post_item(parse(c.json));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->get_item_type(), c.type);
    EXPECT_EQ(item->get_conversation_id(), "");
    EXPECT_EQ(item->get_share_url(), "");
    EXPECT_EQ(item->get_like_count(), -1);
    EXPECT_EQ(item->get_url(), nullptr);
    EXPECT_EQ(feed_post_item_to_json(item).to_text(), c.stored);
    EXPECT_EQ(error_lines(*log.capture), c.errors);
  }
}

// These are valid JSON, so parse() reports nothing and the single error line comes from the post
// reader.
TEST(FeedPostItemTest, AnythingButAnObjectIsNoPost) {
  for (const char* text : {"[1]", "\"post\"", "3", "null"}) {
    fakes::ScopedLogCapture log;
    EXPECT_EQ(parse_feed_post_item(parse(text)), nullptr) << text;
    EXPECT_EQ(error_lines(*log.capture), std::vector<std::string>{"invalid json item type"});
  }
}

TEST(FeedPostItemTest, TokenTextReadsItsLeadingDecimalIntegerAndNeverThrows) {
  const int64_t max = std::numeric_limits<int64_t>::max();
  const int64_t min = std::numeric_limits<int64_t>::min();
  struct Case {
    const char* text;
    int64_t token;
  };
  // Leading blanks and one sign are accepted, then digits up to the first other character: "
  // \t-42xyz" gives -42 and " 1 2" gives 1. No digits gives 0. Values past the 64-bit range stop
  // at its ends, so 9223372036854775808, one above the maximum, reads as the maximum.
  const Case cases[] = {
      {"12345678901234", 12345678901234LL},
      {"  \t-42xyz", -42},
      {"+7", 7},
      {"0012", 12},
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {" 1 2", 1},
      {"9223372036854775807", max},
      {"-9223372036854775808", min},
      {"9223372036854775808", max},
      {"-9223372036854775809", min},
      {"123456789012345678901234567890", max},
      {"-123456789012345678901234567890", min},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(message_token_from_text(c.text), c.token) << '"' << c.text << '"';
  }
  // Through a post: text wider than 32 bits is kept and written back as the
  // same text; a JSON number reads as 0.
  auto wide = post_with(R"("tok": "8589934593")");
  // 8589934593 is 2 * 2^32 + 1, so a token squeezed through 32 bits would come out as 1.
  EXPECT_EQ(wide->get_message_token(), 8589934593LL);
  EXPECT_EQ(feed_post_item_to_json(wide).as_object().at("data").as_object().at("tok"),
            Json("8589934593"));
  EXPECT_EQ(post_with(R"("tok": 8589934593)")->get_message_token(), 0);
}

TEST(FeedPostItemTest, LikedFlagNullMembersAndWrongKinds) {
  struct Case {
    const char* data;
    bool liked;
    int32_t like_count;
    int32_t sequence;
    const char* text;
  };
  // A missing or null member keeps its default, such as -1 for the count, while a member of the
  // wrong kind reads as 0 or "". The liked flag is true for a number other than 0; the JSON value
  // true is the wrong kind and reads as false.
  const Case cases[] = {
      {R"("isLiked": 1)", true, -1, -1, ""},
      {R"("isLiked": 0)", false, -1, -1, ""},
      {R"("isLiked": 5)", true, -1, -1, ""},
      {R"("isLiked": true)", false, -1, -1, ""},
      {R"("isLiked": null, "likeCount": null, "seq": null, "txt": null)", false, -1, -1, ""},
      {R"("likeCount": 9, "seq": 3, "txt": "t")", false, 9, 3, "t"},
      {R"("likeCount": "9", "seq": [3], "txt": 4)", false, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    auto item = post_with(c.data);
    EXPECT_EQ(item->get_is_liked_by_current_user(), c.liked);
    EXPECT_EQ(item->get_like_count(), c.like_count);
    EXPECT_EQ(item->get_message_sequence(), c.sequence);
    EXPECT_EQ(item->get_message_text(), c.text);
    // The flag is written back as 0 or 1, so an input of 5 is stored as 1.
    EXPECT_EQ(feed_post_item_to_json(item).as_object().at("data").as_object().at("isLiked"),
              Json(c.liked ? 1 : 0));
  }
}

TEST(FeedPostItemTest, MediaTypesMapBothWaysAndChooseTheMediaUrl) {
  struct Case {
    int wire;
    feed_post_media_type type;
    int written;
    std::string media_url;
  };
  // The numbers 1, 3 and 8 survive a round trip. The others here become UNKNOWN and are written as
  // 0, so a 5 is lost once the post is stored. OTHER and UNKNOWN have no media URL even though the
  // object id is set.
  const Case cases[] = {
      {1, feed_post_media_type::IMAGE, 1, engine_foundation::media_image_url("obj")},
      {3, feed_post_media_type::VIDEO, 3, engine_foundation::media_video_url("obj")},
      {8, feed_post_media_type::OTHER, 8, ""},
      {5, feed_post_media_type::UNKNOWN, 0, ""},
      {2, feed_post_media_type::UNKNOWN, 0, ""},
      {0, feed_post_media_type::UNKNOWN, 0, ""},
      {9, feed_post_media_type::UNKNOWN, 0, ""},
      {-1, feed_post_media_type::UNKNOWN, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wire);
    // The literal ends right after "mediaType": so that the number appended here completes the
    // member.
    auto item =
        post_with(R"("objid": "obj", "creatorIcn": "icn", "mediaType": )" + std::to_string(c.wire));
    EXPECT_EQ(item->get_media_type(), c.type);
    EXPECT_EQ(item->get_media_download_url(), c.media_url);
    // The thumbnail and icon URLs depend on their ids alone and are the same for every media type
    // in the table.
    EXPECT_EQ(item->get_thumbnail_download_url(), engine_foundation::media_thumbnail_url("obj"));
    EXPECT_EQ(item->get_conversation_icon_url(), engine_foundation::photo_download_url("icn"));
    EXPECT_EQ(feed_post_item_to_json(item).as_object().at("data").as_object().at("mediaType"),
              Json(c.written));
  }
  // If the helper returned "", the table could not tell an image from a type without a media URL.
  EXPECT_NE(engine_foundation::media_image_url("obj"), "");
}

TEST(FeedPostItemTest, ComputedGettersKeepAValueButComputeAnEmptyOneAgain) {
  auto item = post_with(R"("mediaType": 1)");
  EXPECT_EQ(item->get_media_download_url(), "");  // no object id yet: nothing kept
  EXPECT_EQ(item->get_conversation_icon_url(), "");
  // The ids arrive after the getters have already returned "". They still count, because an empty
  // result is not kept.
  item->set_object_id("a");
  item->set_conversation_icon_object_id("i");
  const std::string first = item->get_media_download_url();
  EXPECT_EQ(first, engine_foundation::media_image_url("a"));
  EXPECT_EQ(item->get_conversation_icon_url(), engine_foundation::photo_download_url("i"));
  item->set_object_id("b");  // setters leave a kept value alone
  // The URL is still the one for "a" although the id is now "b". Code that fills in an item has to
  // set its ids before the first getter call that gives a non-empty URL.
  EXPECT_EQ(item->get_media_download_url(), first);
}

TEST(FeedPostItemTest, FirstCallsOfTheComputedGettersFromTwoThreadsAgree) {
  // Each round needs a new item, since a kept value is computed on the first call and later calls
  // would no longer meet in that step.
  for (int round = 0; round < 50; ++round) {
    auto item = post_with(R"("objid": "o", "creatorIcn": "c", "mediaType": 3,
        "clientInfo": "{\"URL\": \"http://www.h.example/p\"}")");
    // Holds both threads until they are released together, which makes it likelier that their
    // first calls overlap.
    fakes::Latch go;
    // Each thread writes its own slot, and the slots are read after both joins, so the test adds
    // no race of its own.
    std::vector<std::string> results[2];
    auto read = [&](int slot) {
      go.wait();
      results[slot] = {item->get_media_download_url(), item->get_thumbnail_download_url(),
                       item->get_conversation_icon_url(), item->get_url()->get_domain()};
    };
    std::thread a(read, 0), b(read, 1);
    go.open();
    a.join();
    b.join();
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[0][3], "h.example");
  }
}

TEST(FeedPostUrlItemTest, ClientInfoReadsOnlyAStringHoldingAnObject) {
  struct Case {
    const char* data;  // the post's "data" members
    bool has_url_item;
    std::vector<std::string> errors;
  };
  // A member that is not a string and a string that holds no object log different errors; null or
  // a missing member logs nothing. In none of these cases is the post itself lost, and "{}" is
  // enough to get a preview with default values.
  const Case cases[] = {
      {R"("clientInfo": {"URL": "u"})", false, {"invalid json item type"}},
      {R"("clientInfo": "[1, 2]")", false, {"invalid json structure"}},
      {R"("clientInfo": "not json")", false, {"invalid json structure"}},
      {R"("clientInfo": "{}")", true, {}},
      {R"("clientInfo": null)", false, {}},
      {R"("groupId": "g")", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    fakes::ScopedLogCapture log;
    auto item = post_with(c.data);
    EXPECT_EQ(item->get_url() != nullptr, c.has_url_item);
    EXPECT_EQ(error_lines(*log.capture), c.errors);
    const Json stored =
        feed_post_item_to_json(item).as_object().at("data").as_object().at("clientInfo");
    // A preview is stored as a string again, and its absence as null, so bad input is not written
    // back.
    EXPECT_EQ(stored.get_type(), c.has_url_item ? Json::string_type : Json::null_type);
  }
}

TEST(FeedPostUrlItemTest, TypeTextsMapBothWaysAndMissingKeysKeepTheDefaults) {
  struct Case {
    const char* type_member;
    feed_post_url_item_media_type type;
    const char* written;
  };
  // The type texts are matched by exact case, so "Video" falls to DEFAULT, as does a value that is
  // not a string. A missing "Type" is different: it keeps the item's initial IMAGE.
  const Case cases[] = {
      {R"("Type": "image")", feed_post_url_item_media_type::IMAGE, "image"},
      {R"("Type": "video")", feed_post_url_item_media_type::VIDEO, "video"},
      {R"("Type": "audio")", feed_post_url_item_media_type::AUDIO, "audio"},
      {R"("Type": "default")", feed_post_url_item_media_type::DEFAULT, "default"},
      {R"("Type": "Video")", feed_post_url_item_media_type::DEFAULT, "default"},
      {R"("Type": 1)", feed_post_url_item_media_type::DEFAULT, "default"},
      {R"("Title": "t")", feed_post_url_item_media_type::IMAGE, "image"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type_member);
    // Json() here wraps the text as a JSON string without parsing it, which is the form
    // "clientInfo" has inside a post.
    auto item = parse_feed_post_url_item(Json(std::string("{") + c.type_member + "}"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->get_media_type(), c.type);
    const Json text = feed_post_url_item_to_json(item);
    ASSERT_EQ(text.get_type(), Json::string_type);
    // The writer returns a string value, so its content has to be parsed once more to reach
    // "Type".
    EXPECT_EQ(parse(text.as_string()).as_object().at("Type"), Json(c.written));
  }
  auto bare = parse_feed_post_url_item(Json("{}"));
  EXPECT_EQ(feed_post_url_item_to_json(bare).as_string(),
            R"({"ThumbnailURL": "", "Title": "", "Type": "image", "URL": ""})");
  // No preview gives JSON null, which is how a post without one gets its null "clientInfo".
  EXPECT_EQ(feed_post_url_item_to_json(nullptr), Json());
}

TEST(FeedPostUrlItemTest, DomainIsTheHostPartOfTheUrl) {
  struct Case {
    const char* url;
    const char* domain;
  };
  const Case cases[] = {
      {"https://www.example.org/a/b", "example.org"},
      {"https://www.example.org", "example.org"},
      {"http://example.org/", "example.org"},
      {"example.org/path/x", "example.org"},
      {"www.example.org/path", "example.org"},
      {"http://host.example:8080/x", "host.example:8080"},
      {"http://host.example?q=1/x", "host.example?q=1"},
      {"https://wwwx.example/a", "wwwx.example"},
      {"/path", ""},
      {"https://", ""},
  };
  for (const Case& c : cases) {
    // A new item for each URL, so that a domain computed for an earlier one cannot be returned
    // here.
    FeedPostUrlItem item;
    item.set_url(c.url);
    EXPECT_EQ(item.get_domain(), c.domain) << c.url;
  }
  FeedPostUrlItem empty;
  EXPECT_EQ(empty.get_domain(), "");
  empty.set_url("http://later.example/p");  // an empty URL left nothing computed
  EXPECT_EQ(empty.get_domain(), "later.example");
}

// Shrinks the caller's list after the set and clears a list that was handed out; the collection
// must still hold two entries after both.
TEST(FeedPostItemsCollectionTest, HandsOutCopiesOfTheList) {
  FeedPostItemsCollection collection;
  EXPECT_TRUE(collection.get_feed_post_items().empty());
  FeedPostItemsCollection::Items items{post_with(""), post_with("")};
  collection.set_feed_post_items(items);
  items.pop_back();
  auto copy = collection.get_feed_post_items();
  ASSERT_EQ(copy.size(), 2u);
  copy.clear();
  EXPECT_EQ(collection.get_feed_post_items().size(), 2u);
}

TEST(AdsItemTest, ReadsTheAdsTableWithTheDisclaimerFromTheTagWhenPresent) {
  // Covers the whole test, so the check at the end also takes in the inputs that give no ad.
  fakes::ScopedLogCapture log;
  auto full = parse_ads_item(parse(
      R"({"id": "cr-1", "promotedBy": "Acme", "promotedByTag": "Sponsored", "iconUrl": "i",
          "imageUrl": "m", "title": "Title", "text": "Summary", "ctaText": "Install",
          "impressionUrl": "imp", "viewUrl": "view", "clickUrl": "click", "shareUrl": "share",
          "ttl": 3600})"));
  ASSERT_TRUE(full);
  EXPECT_EQ(full->get_brand_info(), "Acme");
  EXPECT_EQ(full->get_disclaimer(), "Sponsored");
  EXPECT_EQ(full->get_creative_id(), "cr-1");
  EXPECT_EQ(full->get_brand_image_url(), "i");
  EXPECT_EQ(full->get_image_url(), "m");
  EXPECT_EQ(full->get_title(), "Title");
  EXPECT_EQ(full->get_summary(), "Summary");
  EXPECT_EQ(full->get_call_to_action_text(), "Install");
  EXPECT_EQ(full->get_impression_url(), "imp");
  EXPECT_EQ(full->get_view_url(), "view");
  EXPECT_EQ(full->get_click_url(), "click");
  EXPECT_EQ(full->get_share_url(), "share");
  EXPECT_EQ(full->get_time_to_live(), 3600);
  // The JSON has no such member; an ad starts out as not liked.
  EXPECT_FALSE(full->get_is_liked_by_current_user());

  struct Case {
    const char* json;
    const char* brand;
    const char* disclaimer;
    int32_t ttl;
  };
  // The disclaimer is "promotedByTag" when present and otherwise falls back to "promotedBy"; the
  // brand does not fall back the other way, so a tag alone leaves it empty. A "ttl" given as text
  // reads as 0, the same as a missing one.
  const Case cases[] = {
      {R"({"promotedBy": "A"})", "A", "A", 0},
      {R"({"promotedBy": "A", "promotedByTag": "B"})", "A", "B", 0},
      {R"({"promotedByTag": "B"})", "", "B", 0},
      {R"({"promotedBy": null, "ttl": "60"})", "", "", 0},
      {R"({"ttl": 60})", "", "", 60},
  };
  for (const Case& c : cases) {
    auto ad = parse_ads_item(parse(c.json));
    ASSERT_TRUE(ad) << c.json;
    EXPECT_EQ(ad->get_brand_info(), c.brand) << c.json;
    EXPECT_EQ(ad->get_disclaimer(), c.disclaimer) << c.json;
    EXPECT_EQ(ad->get_time_to_live(), c.ttl) << c.json;
  }
  for (const char* text : {"[]", "\"ad\"", "null"}) EXPECT_EQ(parse_ads_item(parse(text)), nullptr);
  // Unlike the post reader, the ads reader returns null for a non-object without logging an error.
  EXPECT_TRUE(log.capture->lines().empty());
}

}  // namespace
}  // namespace feed
