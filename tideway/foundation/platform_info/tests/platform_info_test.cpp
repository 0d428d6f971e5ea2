// The deployment flag, the platform information and the media URL builders.
#include "platform_info/platform_info.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine_foundation_gen/deployment_variables.h"
#include "platform_info/media_urls.h"

namespace {

using engine_foundation::PlatformInfo;
using engine_foundation_gen::DeploymentVariables;

// A screen of fixed size. Its fields do not change after construction, so the reader threads of
// the replacement test can query one object at the same time without a lock.
class FakeScreen : public engine_foundation_gen::DeviceInfoProvider {
 public:
  FakeScreen(int32_t width, int32_t height) : width_(width), height_(height) {}
  int32_t get_screen_width_pixels() override { return width_; }
  int32_t get_screen_height_pixels() override { return height_; }

 private:
  int32_t width_, height_;
};

// Hands out exactly the locale and provider it was built with. The provider may be null, which
// plays an app that has no device information to give.
class FakeConfiguration : public engine_foundation_gen::EnvironmentVariableConfiguration {
 public:
  FakeConfiguration(std::string locale,
                    std::shared_ptr<engine_foundation_gen::DeviceInfoProvider> provider)
      : locale_(std::move(locale)), provider_(std::move(provider)) {}
  engine_foundation_gen::platform_type get_platform() override {
    return engine_foundation_gen::platform_type::ANDROID_PLATFORM;
  }
  std::string get_locale_name() override { return locale_; }
  std::shared_ptr<engine_foundation_gen::DeviceInfoProvider> get_device_info_provider() override {
    return provider_;
  }

 private:
  std::string locale_;
  std::shared_ptr<engine_foundation_gen::DeviceInfoProvider> provider_;
};

// Each test starts in production with the given screen (or none).
void set_screen(int32_t width, int32_t height) {
  // A width of 0 selects a null provider, whatever the height. Storing it replaces the provider of
  // an earlier test, because a configuration that is present overwrites even with null.
  PlatformInfo::set_environment_configuration(std::make_shared<FakeConfiguration>(
      "en_US", width ? std::make_shared<FakeScreen>(width, height) : nullptr));
  // Cached sizes outlive a change of provider, so without this a test would see the sizes computed
  // for an earlier screen.
  engine_foundation::reset_media_sizes_for_testing();
}

// The 480 by 1280 screen fixes the sizes that the expected URLs contain: sticker size 86 (480 x
// 0.18 is 86.4, truncated) and background size 1280, an exact table entry.
class MediaUrls : public testing::Test {
 protected:
  void SetUp() override {
    DeploymentVariables::set_is_production(true);
    set_screen(480, 1280);
  }
  // The flag is shared by the whole process, and the builder test ends with it false. Restoring it
  // keeps later tests that do not use this fixture on the default.
  void TearDown() override { DeploymentVariables::set_is_production(true); }
};

// Joins the expected prefix from the same host macros the library uses, so the expectations hold
// for whatever hosts the build configures. Scheme and path are spelled out by each test and so are
// checked independently.
std::string base(const char* scheme, const char* host, const char* path) {
  return std::string(scheme) + host + path;
}

TEST_F(MediaUrls, BuildersUseTheBaseChosenByTheFlag) {
  struct Case {
    const char* name;
    // A plain function pointer, which a lambda without captures converts to. The URL is built when
    // the pointer is called, after the loop has set the flag, and not while the table is being
    // filled.
    std::string (*build)();
    const char* scheme;
    const char* production_host;
    const char* integration_host;
    const char* path;
    std::string rest;
  };
  const Case cases[] = {
      {"download", [] { return engine_foundation::download_url("A1", "media", "png"); }, "https://",
       TIDEWAY_MEDIA_DOWNLOAD_HOST_PRODUCTION, TIDEWAY_MEDIA_DOWNLOAD_HOST_INTEGRATION,
       "/pg_download?", "id=A1&filetype=png&type=media"},
      {"sized", [] { return engine_foundation::sized_download_url("A1", "bg", "jpg", 320); },
       "https://", TIDEWAY_MEDIA_DOWNLOAD_HOST_PRODUCTION, TIDEWAY_MEDIA_DOWNLOAD_HOST_INTEGRATION,
       "/pg_download?", "id=A1&filetype=jpg&type=bg&imagesize=320"},
      {"icon", [] { return engine_foundation::icon_url("A1"); }, "https://",
       TIDEWAY_MEDIA_DOWNLOAD_HOST_PRODUCTION, TIDEWAY_MEDIA_DOWNLOAD_HOST_INTEGRATION,
       "/pg_download?", "id=A1&filetype=jpg&type=icon"},
      {"image", [] { return engine_foundation::media_image_url("A1"); }, "https://",
       TIDEWAY_MEDIA_DOWNLOAD_HOST_PRODUCTION, TIDEWAY_MEDIA_DOWNLOAD_HOST_INTEGRATION,
       "/pg_download?", "id=A1&filetype=jpg&type=media"},
      {"video", [] { return engine_foundation::media_video_url("A1"); }, "https://",
       TIDEWAY_MEDIA_DOWNLOAD_HOST_PRODUCTION, TIDEWAY_MEDIA_DOWNLOAD_HOST_INTEGRATION,
       "/pg_download?", "id=A1&filetype=mp4&type=media"},
      {"thumbnail", [] { return engine_foundation::media_thumbnail_url("A1"); }, "https://",
       TIDEWAY_MEDIA_DOWNLOAD_HOST_PRODUCTION, TIDEWAY_MEDIA_DOWNLOAD_HOST_INTEGRATION,
       "/pg_download?", "id=A1&filetype=jpg&type=media&imagesize=400"},
      {"photo", [] { return engine_foundation::photo_download_url("P-9"); }, "https://",
       TIDEWAY_PHOTO_DOWNLOAD_HOST_PRODUCTION, TIDEWAY_PHOTO_DOWNLOAD_HOST_INTEGRATION,
       "/1/photo_download?", "object_id=P-9&filetype=jpg"},
      {"static photo", [] { return engine_foundation::static_photo_url("P_9"); }, "https://",
       TIDEWAY_STATIC_PHOTOS_HOST_PRODUCTION, TIDEWAY_STATIC_PHOTOS_HOST_INTEGRATION, "/",
       "P_9.jpg"},
      {"sticker", [] { return engine_foundation::sticker_url("1f4"); }, "http://",
       TIDEWAY_STICKERS_HOST_PRODUCTION, TIDEWAY_STICKERS_HOST_INTEGRATION, "/stickers/",
       "86/500/00000500.png"},
      {"background", [] { return engine_foundation::background_url("7"); }, "http://",
       TIDEWAY_BACKGROUNDS_HOST_PRODUCTION, TIDEWAY_BACKGROUNDS_HOST_INTEGRATION,
       "/backgrounds/Android/", "1280/10000007.jpg"},
  };
  // Each builder runs under both flag values in turn, which shows that the flag is read at every
  // call and that no base address is kept from the first one.
  for (const auto& c : cases) {
    DeploymentVariables::set_is_production(true);
    EXPECT_EQ(c.build(), base(c.scheme, c.production_host, c.path) + c.rest) << c.name;
    DeploymentVariables::set_is_production(false);
    EXPECT_EQ(c.build(), base(c.scheme, c.integration_host, c.path) + c.rest) << c.name;
  }
  EXPECT_FALSE(DeploymentVariables::get_is_production());
}

// The sized builders matter most here: they append a suffix to another builder's result, so a
// missing check of their own would leave "&imagesize=400" in place of an empty string.
TEST_F(MediaUrls, EmptyIdGivesEmptyUrl) {
  EXPECT_EQ(engine_foundation::download_url("", "media", "jpg"), "");
  EXPECT_EQ(engine_foundation::sized_download_url("", "media", "jpg", 400), "");
  EXPECT_EQ(engine_foundation::media_thumbnail_url(""), "");
  EXPECT_EQ(engine_foundation::photo_download_url(""), "");
  EXPECT_EQ(engine_foundation::static_photo_url(""), "");
  EXPECT_EQ(engine_foundation::sticker_url(""), "");
  EXPECT_EQ(engine_foundation::background_url(""), "");
}

TEST_F(MediaUrls, IdsFromOutsideArePercentEncoded) {
  const std::string media =
      base("https://", TIDEWAY_MEDIA_DOWNLOAD_HOST_PRODUCTION, "/pg_download?");
  // Left as it is, this id would add a second type parameter and cut the rest off as a fragment.
  // Encoded, it stays a single value of "id".
  EXPECT_EQ(engine_foundation::media_image_url("a&type=x#f"),
            media + "id=a%26type%3dx%23f&filetype=jpg&type=media");
  // The slashes are encoded and the dots are not, so the id remains one path segment and cannot
  // climb to another directory.
  EXPECT_EQ(engine_foundation::static_photo_url("../../admin"),
            base("https://", TIDEWAY_STATIC_PHOTOS_HOST_PRODUCTION, "/") + "..%2f..%2fadmin.jpg");
  EXPECT_EQ(engine_foundation::photo_download_url("id 1"),
            base("https://", TIDEWAY_PHOTO_DOWNLOAD_HOST_PRODUCTION, "/1/photo_download?") +
                "object_id=id%201&filetype=jpg");
  // This id has exactly eight characters, so it passes the length check for built-in backgrounds.
  // No digits lead it, the parsed number is 0, and it ends up as an encoded custom id.
  EXPECT_EQ(engine_foundation::background_url("../x/y/z"),
            media + "id=..%2fx%2fy%2fz&filetype=jpg&type=bg");
}

TEST(MediaSizes, ChoosesTheSmallestEntryReachingTheTarget) {
  struct Case {
    int32_t width, height, sticker, background;
  };
  // The heights test both sides of a table step: 540 equals an entry and is kept, while 1281 is
  // one above 1280 and moves up to 1920. Width 722 gives 129.96, which truncates to 129 and
  // selects 130.
  const Case cases[] = {
      {1080, 1920, 144, 1920},  // sticker target 194: nothing reaches it
      {480, 2000, 86, 1920},    // target 86 exactly; 2000 is beyond the table
      {720, 1281, 130, 1920},   // target 129
      {100, 1, 40, 320},        // target 18: the smallest entry
      {722, 540, 130, 540},
  };
  for (const auto& c : cases) {
    // set_screen also clears the caches. If it only replaced the provider, each later case would
    // get the sizes of the first one.
    set_screen(c.width, c.height);
    EXPECT_EQ(engine_foundation::sticker_size(), c.sticker) << c.width;
    EXPECT_EQ(engine_foundation::background_size(), c.background) << c.height;
  }
}

TEST(MediaSizes, AreCachedAfterTheFirstComputation) {
  set_screen(1080, 1920);
  EXPECT_EQ(engine_foundation::sticker_size(), 144);
  EXPECT_EQ(engine_foundation::background_size(), 1920);
  // Stores the new screen directly and not through set_screen, which would clear the caches.
  // Computed afresh, this 480 by 320 screen would give 86 and 320, so the old values below can
  // only come from the cache.
  PlatformInfo::set_environment_configuration(
      std::make_shared<FakeConfiguration>("en_US", std::make_shared<FakeScreen>(480, 320)));
  EXPECT_EQ(engine_foundation::sticker_size(), 144);
  EXPECT_EQ(engine_foundation::background_size(), 1920);
}

TEST_F(MediaUrls, StickerIdIsAHexadecimalNumber) {
  const std::string stickers = base("http://", TIDEWAY_STICKERS_HOST_PRODUCTION, "/stickers/");
  struct Case {
    const char* id;
    std::string path;  // "" when the URL must be empty
  };
  // The ids cover the steps of the conversion. "63" is 99, the last value in folder 0. "5f5e100"
  // is 100000000, whose nine digits need no padding. Sixteen f's are the largest 64-bit value, and
  // one more digit overflows and is refused. A trailing blank and a minus sign are refused too.
  const Case cases[] = {
      {"1f4", "86/500/00000500.png"},
      {"1F4", "86/500/00000500.png"},
      {"0", "86/0/00000000.png"},
      {"63", "86/0/00000099.png"},
      {"5f5e100", "86/100000000/100000000.png"},
      {"ffffffffffffffff", "86/18446744073709551600/18446744073709551615.png"},
      {"10000000000000000", ""},  // 65 bits
      {"xyz", ""},
      {"1f4 ", ""},
      {"-1", ""},
  };
  for (const auto& c : cases) {
    // An empty path stands for an entirely empty URL, so the stickers base is added only for ids
    // that are accepted.
    EXPECT_EQ(engine_foundation::sticker_url(c.id), c.path.empty() ? "" : stickers + c.path)
        << c.id;
  }
}

TEST_F(MediaUrls, BuiltInAndCustomBackgrounds) {
  const std::string builtin =
      base("http://", TIDEWAY_BACKGROUNDS_HOST_PRODUCTION, "/backgrounds/Android/");
  const std::string media =
      base("https://", TIDEWAY_MEDIA_DOWNLOAD_HOST_PRODUCTION, "/pg_download?");
  struct Case {
    const char* id;
    std::string url;
  };
  // Both limits are tested from each side: 0 and 100000 fall outside the number range, 1 and 99999
  // inside. Length counts separately, so "00000042" is built in with eight characters, but
  // "000000007" is custom although its number is 7. Leading zeros do not mean octal, since the
  // number is read in base 10.
  const Case cases[] = {
      {"7", builtin + "1280/10000007.jpg"},
      {"99999", builtin + "1280/10099999.jpg"},
      {"1", builtin + "1280/10000001.jpg"},
      {"00000042", builtin + "1280/10000042.jpg"},
      {"12abc", builtin + "1280/10000012.jpg"},
      {"100000", media + "id=100000&filetype=jpg&type=bg"},
      {"0", media + "id=0&filetype=jpg&type=bg"},
      {"000000007", media + "id=000000007&filetype=jpg&type=bg"},  // nine characters
      {"bg42", media + "id=bg42&filetype=jpg&type=bg"},
  };
  for (const auto& c : cases) EXPECT_EQ(engine_foundation::background_url(c.id), c.url) << c.id;
}

TEST_F(MediaUrls, WithoutDeviceInformationStickersAndBuiltInBackgroundsAreEmpty) {
  // Replaces the screen stored by SetUp with a null provider, so both size functions return 0.
  set_screen(0, 0);
  EXPECT_EQ(engine_foundation::sticker_url("1f4"), "");
  EXPECT_EQ(engine_foundation::background_url("7"), "");
  EXPECT_EQ(engine_foundation::media_url_for_kind("1f4", 2), "");
  // A custom background carries no size in its URL, so it works without a screen.
  EXPECT_NE(engine_foundation::background_url("custom"), "");
  // Nothing was cached: a provider stored later is used.
  set_screen(1080, 1920);
  // Width 1080 gives target 194, above every sticker size, so the largest entry, 144, appears in
  // the path.
  EXPECT_NE(engine_foundation::sticker_url("1f4").find("/144/500/"), std::string::npos);
}

TEST_F(MediaUrls, MediaUrlForKind) {
  EXPECT_EQ(engine_foundation::media_url_for_kind("A1", 0),
            engine_foundation::media_image_url("A1"));
  EXPECT_EQ(engine_foundation::media_url_for_kind("A1", 1),
            engine_foundation::media_video_url("A1"));
  EXPECT_EQ(engine_foundation::media_url_for_kind("1f4", 2), engine_foundation::sticker_url("1f4"));
  // Kinds on both sides of the known range give an empty URL even though the id itself is usable.
  for (int32_t kind : {3, -1, 100})
    EXPECT_EQ(engine_foundation::media_url_for_kind("A1", kind), "") << kind;
}

TEST(PlatformInfo, StoresTheConfigurationsProviderAndLocale) {
  auto screen = std::make_shared<FakeScreen>(1, 2);
  PlatformInfo::set_environment_configuration(std::make_shared<FakeConfiguration>("de_CH", screen));
  EXPECT_EQ(PlatformInfo::get_locale_name(), "de_CH");
  // Compares the pointers, so the stored provider must be the very object the configuration gave
  // and not another with equal values.
  EXPECT_EQ(PlatformInfo::get_device_info_provider(), screen);

  // A missing configuration leaves both values alone, whereas the configuration below, present but
  // with a null provider, clears the stored one. The two cases must stay distinct.
  PlatformInfo::set_environment_configuration(nullptr);
  EXPECT_EQ(PlatformInfo::get_locale_name(), "de_CH");
  EXPECT_EQ(PlatformInfo::get_device_info_provider(), screen);

  PlatformInfo::set_environment_configuration(
      std::make_shared<FakeConfiguration>("fr_FR", nullptr));
  EXPECT_EQ(PlatformInfo::get_locale_name(), "fr_FR");
  EXPECT_EQ(PlatformInfo::get_device_info_provider(), nullptr);
}

TEST(PlatformInfo, ReplacedWhileOtherThreadsReadIt) {
  // Stored before any reader starts; otherwise a reader could find the locale or null provider
  // left by an earlier test and fail. Both names have 25 characters, which common string
  // implementations keep on the heap, so an unguarded read could hit freed memory and not just
  // mixed text.
  PlatformInfo::set_environment_configuration(std::make_shared<FakeConfiguration>(
      "locale-a-with-a-long-name", std::make_shared<FakeScreen>(10, 10)));
  std::atomic<bool> stop{false};
  std::vector<std::thread> readers;
  for (int i = 0; i < 4; ++i) {
    readers.emplace_back([&] {
      while (!stop.load()) {
        const std::string locale = PlatformInfo::get_locale_name();
        // The two values are checked separately because they are stored under separate locks: a
        // reader may see the new provider together with the old locale.
        EXPECT_TRUE(locale == "locale-a-with-a-long-name" || locale == "locale-b-with-a-long-name")
            << locale;
        // This copy shares ownership, so the provider stays alive for the call below even if the
        // writer replaces it in the meantime.
        auto provider = PlatformInfo::get_device_info_provider();
        // A failed ASSERT returns only from the lambda. It ends this reader before the null
        // pointer is used, and the test body goes on to join it.
        ASSERT_TRUE(provider);
        EXPECT_EQ(provider->get_screen_width_pixels(), 10);
      }
    });
  }
  // The first round writes the b name over the a name stored above, and the names then alternate,
  // so every round changes the locale as well as the provider.
  for (int i = 0; i < 2000; ++i) {
    PlatformInfo::set_environment_configuration(std::make_shared<FakeConfiguration>(
        i % 2 ? "locale-a-with-a-long-name" : "locale-b-with-a-long-name",
        std::make_shared<FakeScreen>(10, 10)));
  }
  // The readers loop until they see this, so it must come before the joins. The joins in turn must
  // finish before stop and the vector go out of scope, since the threads use stop by reference and
  // destroying a joinable thread terminates the process.
  stop = true;
  for (auto& t : readers) t.join();
}

// False comes first because true is the starting value and would prove nothing about the setter.
// Ending on true leaves the process-wide flag at its default.
TEST(DeploymentFlag, SetAndRead) {
  DeploymentVariables::set_is_production(false);
  EXPECT_FALSE(DeploymentVariables::get_is_production());
  DeploymentVariables::set_is_production(true);
  EXPECT_TRUE(DeploymentVariables::get_is_production());
}

}  // namespace
