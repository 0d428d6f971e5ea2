// The configured hosts of the media services (set by the build).
#include "platform_info/media_urls.h"

namespace engine_foundation {

// The switch has no default label, so a compiler with switch warnings can report an enumerator
// added without a host. The hosts are macros that must be defined when this is compiled. The empty
// host at the end is reached only by a value outside the enumeration, for which media_base_url
// gives "".
const char* media_host(MediaService service, bool production) {
  switch (service) {
    case MediaService::media_download:
      return production ? TIDEWAY_MEDIA_DOWNLOAD_HOST_PRODUCTION
                        : TIDEWAY_MEDIA_DOWNLOAD_HOST_INTEGRATION;
    case MediaService::photo_download:
      return production ? TIDEWAY_PHOTO_DOWNLOAD_HOST_PRODUCTION
                        : TIDEWAY_PHOTO_DOWNLOAD_HOST_INTEGRATION;
    case MediaService::static_photos:
      return production ? TIDEWAY_STATIC_PHOTOS_HOST_PRODUCTION
                        : TIDEWAY_STATIC_PHOTOS_HOST_INTEGRATION;
    case MediaService::stickers:
      return production ? TIDEWAY_STICKERS_HOST_PRODUCTION : TIDEWAY_STICKERS_HOST_INTEGRATION;
    case MediaService::backgrounds:
      return production ? TIDEWAY_BACKGROUNDS_HOST_PRODUCTION
                        : TIDEWAY_BACKGROUNDS_HOST_INTEGRATION;
  }
  return "";
}

}  // namespace engine_foundation
