// The result of one HTTP request.
#pragma once

#include <string>

#include "engine_foundation_gen/http_engine_code.h"

namespace engine_foundation {

struct HttpResponse {
  // 0 completed, 1 no network connection, any other value a failed request.
  engine_foundation_gen::http_engine_code code = engine_foundation_gen::http_engine_code::SUCCESS;
  // Empty when the app delivered none.
  std::string body;
};

}  // namespace engine_foundation
