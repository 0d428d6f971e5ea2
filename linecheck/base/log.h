// Log lines of linecheck: Android log, tag "FACTORY", traces at debug
// priority and failures at error priority.
#pragma once

#include <android/log.h>

#define FACTORY_LOG_TAG "FACTORY"
#define LOGD(...) __android_log_print(ANDROID_LOG_DEBUG, FACTORY_LOG_TAG, __VA_ARGS__)
#define LOGE(...) __android_log_print(ANDROID_LOG_ERROR, FACTORY_LOG_TAG, __VA_ARGS__)

// Logs a failure at error priority: the text of `fmt` (no newline) followed
// by the tail every failure line carries, "[<err>][<text of err>][<place>]\n".
// `place` is the source line or the failing step's own number. A text too
// long for one log line (1023 bytes) is cut before the tail, never the tail.
void log_failure(int err, int place, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
