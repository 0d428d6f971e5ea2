// The deployment flag: true (production servers) until the app changes it.
#include <atomic>

#include "engine_foundation_gen/deployment_variables.h"

namespace engine_foundation_gen {
namespace {

// Relaxed is enough: the flag guards no other data, and a change only has
// to show from the next address built.
std::atomic<bool> g_is_production{true};

}  // namespace

bool DeploymentVariables::get_is_production() {
  return g_is_production.load(std::memory_order_relaxed);
}

void DeploymentVariables::set_is_production(bool is_production) {
  g_is_production.store(is_production, std::memory_order_relaxed);
}

}  // namespace engine_foundation_gen
