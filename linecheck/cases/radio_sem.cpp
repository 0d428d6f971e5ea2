#include "cases/radio_sem.h"

#include "platform/host/clock.h"

namespace {

// The condition is set up again on the monotonic clock at first use.
pthread_mutex_t g_setup_lock = PTHREAD_MUTEX_INITIALIZER;

void setup(radio_sem* sem) {
  pthread_mutex_lock(&g_setup_lock);
  if (!sem->ready) {
    pthread_cond_destroy(&sem->cond);
    clock_cond_init(&sem->cond);
    sem->ready = 1;
  }
  pthread_mutex_unlock(&g_setup_lock);
}

}  // namespace

void radio_sem_reset(radio_sem* sem) {
  setup(sem);
  pthread_mutex_lock(&sem->mutex);
  sem->count = 0;
  pthread_mutex_unlock(&sem->mutex);
}

void radio_sem_post(radio_sem* sem) {
  setup(sem);
  pthread_mutex_lock(&sem->mutex);
  sem->count++;
  pthread_cond_broadcast(&sem->cond);
  pthread_mutex_unlock(&sem->mutex);
}

int radio_sem_timedwait(radio_sem* sem, const struct timespec* deadline) {
  setup(sem);
  int rc = 0;
  pthread_mutex_lock(&sem->mutex);
  while (sem->count == 0) {
    rc = clock_cond_timedwait(&sem->cond, &sem->mutex, deadline);
    if (rc != 0 && sem->count == 0) break;
    rc = 0;
  }
  if (rc == 0) sem->count--;
  pthread_mutex_unlock(&sem->mutex);
  return rc;
}

void radio_sem_wait(radio_sem* sem) {
  setup(sem);
  pthread_mutex_lock(&sem->mutex);
  while (sem->count == 0) pthread_cond_wait(&sem->cond, &sem->mutex);
  sem->count--;
  pthread_mutex_unlock(&sem->mutex);
}

int radio_sem_value(radio_sem* sem) {
  setup(sem);
  pthread_mutex_lock(&sem->mutex);
  int n = sem->count;
  pthread_mutex_unlock(&sem->mutex);
  return n;
}
