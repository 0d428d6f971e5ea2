// Builders of the media URLs that feed items carry: photos, videos,
// stickers and backgrounds.
//
// Each service has a production and an integration base (a build setting
// for the host, fixed scheme and path); the deployment flag chooses between
// them at each call. Every builder returns "" for an empty id. Ids are
// percent-encoded where they go into a query value or a path segment (plain
// ids, made of unreserved characters, stay as they are). Callable from any
// thread; the sticker and background sizes are read from the screen size of
// the stored platform information on first use, then cached.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine_foundation {

enum class MediaService {
  media_download,  // https, "/pg_download?"
  photo_download,  // https, "/1/photo_download?"
  static_photos,   // https, "/"
  stickers,        // http,  "/stickers/"
  backgrounds,     // http,  "/backgrounds/Android/"
};

// The configured host of `service` for production or integration.
const char* media_host(MediaService service, bool production);

// Scheme, host and path of `service` under the current deployment flag.
std::string media_base_url(MediaService service);

// Media download base, "id=" id, "&filetype=" file_type, "&type=" type.
std::string download_url(const std::string& id, const std::string& type,
                         const std::string& file_type);

// download_url, then "&imagesize=" and `size` in decimal.
std::string sized_download_url(const std::string& id, const std::string& type,
                               const std::string& file_type, int32_t size);

std::string icon_url(const std::string& id);             // type "icon", "jpg"
std::string media_image_url(const std::string& id);      // type "media", "jpg"
std::string media_video_url(const std::string& id);      // type "media", "mp4"
std::string media_thumbnail_url(const std::string& id);  // "media", "jpg", size 400

// Photo download base, "object_id=" id, "&filetype=jpg".
std::string photo_download_url(const std::string& id);

// Static photos base, id, ".jpg".
std::string static_photo_url(const std::string& id);

// Stickers base, sticker size, "/", folder, "/", padded id, ".png": the
// hexadecimal id's value in decimal padded with zeros to 8 characters, in
// the folder of its value lowered to a multiple of 100. "" when the id is
// not a hexadecimal number that fits 64 bits, or no screen size is known.
std::string sticker_url(const std::string& hex_id);

// A built-in background (an id of at most 8 characters whose leading decimal
// number lies in 1..99999): backgrounds base, background size, "/", the
// number plus 10000000, ".jpg" ("" when no screen size is known). Any other
// id is a custom background: download_url(id, "bg", "jpg").
std::string background_url(const std::string& id);

// Kind 0: media_image_url; 1: media_video_url; 2: sticker_url; other: "".
std::string media_url_for_kind(const std::string& id, int32_t kind);

// The size tables, in order.
extern const int32_t kStickerSizes[10];
extern const int32_t kBackgroundSizes[8];

// The smallest entry of `table` at least `target`; the largest entry when
// none reaches it.
int32_t choose_size(const int32_t* table, size_t count, int32_t target);

// Sticker size (screen width x 0.18, single precision, truncated) and
// background size (screen height), cached after the first computation; 0
// while no device information provider is stored (nothing is cached then).
int32_t sticker_size();
int32_t background_size();

// Forgets the cached sizes (for tests).
void reset_media_sizes_for_testing();

}  // namespace engine_foundation
