// The media URL builders and the sticker and background sizes.
#include "platform_info/media_urls.h"

#include <atomic>
#include <charconv>
#include <cstdlib>

#include "engine_foundation/percent_encoding.h"
#include "engine_foundation_gen/deployment_variables.h"
#include "platform_info/platform_info.h"

namespace engine_foundation {
namespace {

// In both caches 0 means not computed yet. That works because every entry of the size tables is
// positive, so choose_size never yields 0 from them.
std::atomic<int32_t> g_sticker_size{0};
std::atomic<int32_t> g_background_size{0};

// The host goes between the two parts, so media_base_url calls this twice. Each path ends in "?"
// or "/", which lets the builders append their first parameter or segment directly.
const char* scheme_and_path(MediaService service, bool want_path) {
  switch (service) {
    case MediaService::media_download: return want_path ? "/pg_download?" : "https://";
    case MediaService::photo_download: return want_path ? "/1/photo_download?" : "https://";
    case MediaService::static_photos: return want_path ? "/" : "https://";
    case MediaService::stickers: return want_path ? "/stickers/" : "http://";
    case MediaService::backgrounds: return want_path ? "/backgrounds/Android/" : "http://";
  }
  return "";
}

// Computes a size once from the stored provider and caches it; 0 (and no
// cache) while there is no provider.
template <class Compute>
int32_t cached_size(std::atomic<int32_t>& cache, Compute&& compute) {
  int32_t size = cache.load(std::memory_order_relaxed);
  if (size != 0) return size;
  auto provider = PlatformInfo::get_device_info_provider();
  if (!provider) return 0;
  // Two threads that get here at once compute the same value.
  size = compute(*provider);
  cache.store(size, std::memory_order_relaxed);
  return size;
}

}  // namespace

// The order does not matter to choose_size, but the lengths do: sticker_size and background_size
// pass 10 and 8 as literals, so a table and its count must change together.
const int32_t kStickerSizes[10] = {144, 130, 100, 86, 80, 65, 60, 50, 43, 40};
const int32_t kBackgroundSizes[8] = {1920, 1280, 1136, 960, 800, 540, 480, 320};

std::string media_base_url(MediaService service) {
  const bool production = engine_foundation_gen::DeploymentVariables::get_is_production();
  return std::string(scheme_and_path(service, false)) + media_host(service, production) +
         scheme_and_path(service, true);
}

std::string download_url(const std::string& id, const std::string& type,
                         const std::string& file_type) {
  if (id.empty()) return "";
  // Only the id is encoded. The types go in as given, so a caller must pass text that already fits
  // a query value.
  return media_base_url(MediaService::media_download) + "id=" + percent_encode(id) + "&" +
         "filetype=" + file_type + "&" + "type=" + type;
}

std::string sized_download_url(const std::string& id, const std::string& type,
                               const std::string& file_type, int32_t size) {
  // Without this check an empty id would give a bare "&imagesize=400", since download_url returns
  // "" and the suffix would still be added.
  if (id.empty()) return "";
  return download_url(id, type, file_type) + "&" + "imagesize=" + std::to_string(size);
}

std::string icon_url(const std::string& id) { return download_url(id, "icon", "jpg"); }
std::string media_image_url(const std::string& id) { return download_url(id, "media", "jpg"); }
std::string media_video_url(const std::string& id) { return download_url(id, "media", "mp4"); }
std::string media_thumbnail_url(const std::string& id) {
  return sized_download_url(id, "media", "jpg", 400);
}

std::string photo_download_url(const std::string& id) {
  if (id.empty()) return "";
  return media_base_url(MediaService::photo_download) + "object_id=" + percent_encode(id) + "&" +
         "filetype=" + "jpg";
}

std::string static_photo_url(const std::string& id) {
  if (id.empty()) return "";
  return media_base_url(MediaService::static_photos) + percent_encode(id) + "." + "jpg";
}

std::string sticker_url(const std::string& hex_id) {
  if (hex_id.empty()) return "";
  // The whole id must be a hexadecimal number that fits 64 bits.
  uint64_t value = 0;
  const char* end = hex_id.data() + hex_id.size();
  // from_chars skips no blanks and takes no "0x" prefix, and for an unsigned value no minus sign.
  // Both letter cases are accepted. It stops at the first foreign character, so the end pointer
  // has to be compared too: "1f4 " parses as 500 but is refused.
  auto parsed = std::from_chars(hex_id.data(), end, value, 16);
  if (parsed.ec != std::errc() || parsed.ptr != end) return "";
  const int32_t size = sticker_size();
  if (size == 0) return "";

  std::string padded = std::to_string(value);
  // The size check keeps the unsigned subtraction from wrapping for values of nine or more digits,
  // which stay unpadded.
  if (padded.size() < 8) padded.insert(0, 8 - padded.size(), '0');
  // For example "7cf" is 1999, which gives folder 1900 and file 00001999.
  const uint64_t folder = value - value % 100;
  return media_base_url(MediaService::stickers) + std::to_string(size) + "/" +
         std::to_string(folder) + "/" + padded + "." + "png";
}

std::string background_url(const std::string& id) {
  if (id.empty()) return "";
  if (id.size() <= 8) {
    // At most 8 characters: the leading number cannot overflow a long.
    const long number = std::strtol(id.c_str(), nullptr, 10);
    // strtol yields 0 when no number leads, so "bg42" falls through to the custom case, while
    // "12abc" counts as 12.
    if (number >= 1 && number <= 99999) {
      const int32_t size = background_size();
      if (size == 0) return "";
      // The offset gives each built-in name eight digits, from 10000001 to 10099999.
      return media_base_url(MediaService::backgrounds) + std::to_string(size) + "/" +
             std::to_string(number + 10000000) + "." + "jpg";
    }
  }
  return download_url(id, "bg", "jpg");
}

std::string media_url_for_kind(const std::string& id, int32_t kind) {
  switch (kind) {
    case 0: return media_image_url(id);
    case 1: return media_video_url(id);
    case 2: return sticker_url(id);
    default: return "";
  }
}

// One pass tracks both the best match and the largest entry, so the table needs no order. A best
// of 0 means no match yet, which requires positive entries. With the sticker table, target 129
// gives 130, and target 194 matches nothing and gives 144.
int32_t choose_size(const int32_t* table, size_t count, int32_t target) {
  int32_t best = 0;
  int32_t largest = 0;
  for (size_t i = 0; i < count; ++i) {
    if (table[i] >= target && (best == 0 || table[i] < best)) best = table[i];
    if (table[i] > largest) largest = table[i];
  }
  return best != 0 ? best : largest;
}

int32_t sticker_size() {
  return cached_size(g_sticker_size, [](engine_foundation_gen::DeviceInfoProvider& provider) {
    // Truncation decides edge cases: a width of 480 gives 86.4, cut to 86, which picks the entry
    // 86. Rounding up to 87 would pick 100.
    const float target = static_cast<float>(provider.get_screen_width_pixels()) * 0.18f;
    return choose_size(kStickerSizes, 10, static_cast<int32_t>(target));
  });
}

int32_t background_size() {
  return cached_size(g_background_size, [](engine_foundation_gen::DeviceInfoProvider& provider) {
    return choose_size(kBackgroundSizes, 8, provider.get_screen_height_pixels());
  });
}

// The stored provider stays, so the next size request computes again from whichever provider is
// stored then.
void reset_media_sizes_for_testing() {
  g_sticker_size.store(0);
  g_background_size.store(0);
}

}  // namespace engine_foundation
