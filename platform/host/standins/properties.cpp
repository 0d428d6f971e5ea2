// property_get/property_set over a "key=value" file under the device root.
#include <cutils/properties.h>

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/host/devpath.h"
#include "platform/host/standins.h"

// Held by property_set over its whole read, change and rename, so two threads setting different
// keys do not lose one of the changes.
static pthread_mutex_t g_property_lock = PTHREAD_MUTEX_INITIALIZER;

static bool property_file(char* path, size_t size) {
  return dev_path(path, size, HOST_PROPERTY_FILE) == 0;
}

static std::vector<std::string> read_lines(const char* path) {
  std::vector<std::string> lines;
  FILE* f = fopen(path, "re");
  // A missing file counts as having no properties, which lets the first property_set create it.
  if (f == NULL) return lines;
  char* line = NULL;
  size_t cap = 0;
  ssize_t n;
  while ((n = getline(&line, &cap, f)) >= 0) {
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) line[--n] = '\0';
    lines.emplace_back(line, (size_t)n);
  }
  free(line);
  fclose(f);
  return lines;
}

static bool key_matches(const std::string& line, const char* key, size_t key_len) {
  // The '=' must follow directly, so key "ro.a" does not match the line "ro.ab=1". The size test
  // comes first and keeps line[key_len] inside the string.
  return line.size() > key_len && line.compare(0, key_len, key) == 0 && line[key_len] == '=';
}

int property_get(const char* key, char* value, const char* default_value) {
  const char* found = NULL;
  std::string stored;
  char path[PATH_MAX];
  pthread_mutex_lock(&g_property_lock);
  if (key != NULL && property_file(path, sizeof(path))) {
    size_t key_len = strlen(key);
    for (const std::string& line : read_lines(path)) {
      if (key_matches(line, key, key_len)) {
        stored = line.substr(key_len + 1);
        // The loop goes on after a match, so the last of duplicate lines wins; found is renewed
        // along with stored, whose buffer may have moved.
        found = stored.c_str();
      }
    }
  }
  pthread_mutex_unlock(&g_property_lock);
  // An empty stored value is treated like a missing one and gives way to the default.
  if (found == NULL || found[0] == '\0') found = default_value;
  if (found == NULL) {
    value[0] = '\0';
    return 0;
  }
  // value must have room for PROPERTY_VALUE_MAX bytes; a longer stored or default text is cut to
  // fit with its terminator.
  size_t len = strnlen(found, PROPERTY_VALUE_MAX - 1);
  memcpy(value, found, len);
  value[len] = '\0';
  return (int)len;
}

int property_set(const char* key, const char* value) {
  if (value == NULL) value = "";
  // A '=' in the key or a line break in either part would be read back as a different entry.
  if (key == NULL || key[0] == '\0' || strpbrk(key, "=\n\r") != NULL ||
      strpbrk(value, "\n\r") != NULL || strlen(value) >= PROPERTY_VALUE_MAX) {
    errno = EINVAL;
    return -1;
  }
  char path[PATH_MAX], tmp[PATH_MAX];
  if (!property_file(path, sizeof(path)) ||
      snprintf(tmp, sizeof(tmp), "%s.tmp", path) >= (int)sizeof(tmp)) {
    return -1;
  }
  int rc = -1;
  pthread_mutex_lock(&g_property_lock);
  std::vector<std::string> lines = read_lines(path);
  size_t key_len = strlen(key);
  std::string entry = std::string(key) + "=" + value;
  bool replaced = false;
  // Duplicates are all rewritten, as property_get takes the last one.
  for (std::string& line : lines) {
    if (key_matches(line, key, key_len)) {
      line = entry;
      replaced = true;
    }
  }
  if (!replaced) lines.push_back(entry);
  // The new contents go to a temporary file first and replace the old file by rename, so a failed
  // write leaves the old properties in place.
  FILE* f = fopen(tmp, "we");
  if (f != NULL) {
    bool ok = true;
    for (const std::string& line : lines) ok = ok && fprintf(f, "%s\n", line.c_str()) >= 0;
    // ok stands on the right so that the flush and the close run even after an earlier failure.
    ok = (fflush(f) == 0) && ok;
    ok = (fclose(f) == 0) && ok;
    if (ok && rename(tmp, path) == 0) {
      rc = 0;
    } else {
      unlink(tmp);
    }
  }
  pthread_mutex_unlock(&g_property_lock);
  return rc;
}
