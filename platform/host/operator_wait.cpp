// The operator-wait report and its listener.
#include "platform/host/operator_wait.h"

#include <atomic>

static std::atomic<operator_wait_listener> g_listener{nullptr};

void operator_wait(enum operator_wait_kind kind) {
  operator_wait_listener listener = g_listener.load();
  if (listener != nullptr) listener(kind);
}

void operator_wait_set_listener(operator_wait_listener listener) { g_listener.store(listener); }
