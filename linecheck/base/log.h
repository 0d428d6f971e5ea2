// Log lines of linecheck: Android log, tag "FACTORY", traces at debug
// priority and failures at error priority.
#ifndef LINECHECK_BASE_LOG_H
#define LINECHECK_BASE_LOG_H

#include <android/log.h>

#define FACTORY_LOG_TAG "FACTORY"
#define LOGD(...) __android_log_print(ANDROID_LOG_DEBUG, FACTORY_LOG_TAG, __VA_ARGS__)
#define LOGE(...) __android_log_print(ANDROID_LOG_ERROR, FACTORY_LOG_TAG, __VA_ARGS__)

#endif
