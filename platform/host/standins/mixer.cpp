// The tinyalsa mixer on the host: one card, 0, with one control, recorded
// instead of switched.
#include <errno.h>
#include <pthread.h>
#include <stdio.h>
#include <string.h>
#include <tinyalsa/asoundlib.h>

#include <string>

#include "platform/host/standins.h"

struct mixer {
  unsigned card;
};
struct mixer_ctl {
  int value;
};

namespace {

// Guards the state below. The functions here take it once and do not call each other while holding
// it, as it is not recursive.
pthread_mutex_t g_lock = PTHREAD_MUTEX_INITIALIZER;
bool g_card = true;
bool g_control = true;
int g_open = 0;
int g_value = -1;
std::string g_calls;
// Successful opens share this one object, so handles compare equal and only g_open tells how many
// are outstanding.
mixer g_mixer = {0};
mixer_ctl g_ctl = {0};

// The caller holds g_lock. The separator goes in front of later calls only, so the text has none
// at either end.
void record_locked(const std::string& call) {
  if (!g_calls.empty()) g_calls += "; ";
  g_calls += call;
}

}  // namespace

struct mixer* mixer_open(unsigned int card) {
  pthread_mutex_lock(&g_lock);
  // Recorded before the card is checked, so a failed open shows up in the calls too.
  record_locked("open " + std::to_string(card));
  mixer* m = nullptr;
  if (card == 0 && g_card) {
    m = &g_mixer;
    g_open++;
  }
  pthread_mutex_unlock(&g_lock);
  return m;
}

void mixer_close(struct mixer* m) {
  pthread_mutex_lock(&g_lock);
  record_locked(m != nullptr ? "close" : "close NULL");
  // Closing NULL is recorded but leaves the count alone, since a failed open did not raise it.
  if (m != nullptr) g_open--;
  pthread_mutex_unlock(&g_lock);
}

struct mixer_ctl* mixer_get_ctl_by_name(struct mixer* m, const char* name) {
  pthread_mutex_lock(&g_lock);
  record_locked(std::string("get ") + (name != nullptr ? name : "(null)"));
  mixer_ctl* ctl = nullptr;
  if (m != nullptr && g_control && name != nullptr && strcmp(name, HOST_MIXER_CONTROL) == 0) {
    ctl = &g_ctl;
  }
  pthread_mutex_unlock(&g_lock);
  return ctl;
}

int mixer_ctl_set_value(struct mixer_ctl* ctl, unsigned int id, int value) {
  pthread_mutex_lock(&g_lock);
  int rc = 0;
  if (ctl == nullptr) {
    record_locked("set NULL");
    rc = -EINVAL;
  } else {
    record_locked(std::string("set " HOST_MIXER_CONTROL " ") + std::to_string(id) + " " +
                  std::to_string(value));
    // The control has a single value, number 0. Setting another id is recorded, stores nothing and
    // returns -EINVAL.
    if (id == 0) {
      ctl->value = value;
      g_value = value;
    } else {
      rc = -EINVAL;
    }
  }
  pthread_mutex_unlock(&g_lock);
  return rc;
}

void host_mixer_set_card(int present) {
  pthread_mutex_lock(&g_lock);
  g_card = present != 0;
  pthread_mutex_unlock(&g_lock);
}

void host_mixer_set_control(int present) {
  pthread_mutex_lock(&g_lock);
  g_control = present != 0;
  pthread_mutex_unlock(&g_lock);
}

int host_mixer_calls(char* out, int size) {
  pthread_mutex_lock(&g_lock);
  // Returns the full length of the text even when out is too small: a result of size or more means
  // it was cut. A size of 0 or less writes nothing.
  int n = snprintf(out, size > 0 ? (size_t)size : 0, "%s", g_calls.c_str());
  pthread_mutex_unlock(&g_lock);
  return n;
}

int host_mixer_value(void) {
  pthread_mutex_lock(&g_lock);
  int v = g_value;
  pthread_mutex_unlock(&g_lock);
  return v;
}

int host_mixer_open_count(void) {
  pthread_mutex_lock(&g_lock);
  int n = g_open;
  pthread_mutex_unlock(&g_lock);
  return n;
}

void host_mixer_reset(void) {
  pthread_mutex_lock(&g_lock);
  g_card = g_control = true;
  // Mixers should be closed before a reset, because a later close still lowers the count, from 0
  // to -1.
  g_open = 0;
  g_value = -1;
  g_calls.clear();
  pthread_mutex_unlock(&g_lock);
}
