// The key queue: order, bound, time-outs and wake-ups.
#include <errno.h>
#include <pthread.h>

#include "display/input.h"
#include "display/keyqueue.h"
#include "display/tests/device_fixture.h"
#include "platform/host/operator_wait.h"
#include "platform/host/testing/wait.h"

namespace {

using KeyQueueTest = DeviceTest;

TEST_F(KeyQueueTest, ResultKeysComeOutInOrderAndUnknownKindsQueueNothing) {
  for (int kind : {(int)RESULT_KEY_FAIL, 7, (int)RESULT_KEY_BACK, -1, (int)RESULT_KEY_PASS, 3}) {
    ui_push_result_key(kind);
  }
  EXPECT_EQ(drain_keys(), std::vector<int>({KEY_POWER, KEY_BACK, KEY_VOLUMEDOWN}));
}

TEST_F(KeyQueueTest, DropsTheKeyWhenFull) {
  // The input thread and test threads share the one bound.
  for (int i = 0; i < KEY_QUEUE_MAX - 1; i++) ui_push_result_key(RESULT_KEY_PASS);
  struct input_event ev = {};
  ev.type = EV_KEY;
  ev.code = KEY_UP;
  ev.value = 1;
  input_handle_event(-1, &ev);          // the 256th
  ui_push_result_key(RESULT_KEY_FAIL);  // the 257th is dropped
  ev.code = KEY_DOWN;
  input_handle_event(-1, &ev);  // and so is a key from a device
  std::vector<int> keys = drain_keys();
  ASSERT_EQ(keys.size(), (size_t)KEY_QUEUE_MAX);
  EXPECT_EQ(keys.front(), KEY_VOLUMEDOWN);
  EXPECT_EQ(keys.back(), KEY_UP);
}

TEST_F(KeyQueueTest, ClearDropsEveryQueuedKey) {
  ui_push_result_key(RESULT_KEY_PASS);
  ui_push_result_key(RESULT_KEY_FAIL);
  ui_clear_key_queue();
  ui_push_result_key(RESULT_KEY_BACK);
  EXPECT_EQ(drain_keys(), std::vector<int>({KEY_BACK}));
}

TEST_F(KeyQueueTest, AnEmptyWaitTimesOutAfterOneSecondEveryTime) {
  struct timespec start = clock.now();
  struct timespec deadline = start;
  EXPECT_EQ(ui_wait_key(&deadline), ETIMEDOUT);
  EXPECT_EQ(timespec_diff_ms(&deadline, &start), 1000);
  struct timespec now = clock.now();
  EXPECT_EQ(timespec_diff_ms(&now, &start), 1000);

  // Waiting again with the same deadline waits one more second.
  EXPECT_EQ(ui_wait_key(&deadline), ETIMEDOUT);
  now = clock.now();
  EXPECT_EQ(timespec_diff_ms(&now, &start), 2000);
}

TEST_F(KeyQueueTest, AStaleDeadlineStillWaitsAFullSecond) {
  struct timespec deadline = clock.now();
  clock.advance_ms(10000);  // the caller noted its deadline long ago
  struct timespec before = clock.now();
  EXPECT_EQ(ui_wait_key(&deadline), ETIMEDOUT);
  struct timespec after = clock.now();
  EXPECT_EQ(timespec_diff_ms(&after, &before), 1000);
}

TEST_F(KeyQueueTest, AQueuedKeyIsReturnedWithoutWaiting) {
  ui_push_result_key(RESULT_KEY_BACK);
  struct timespec start = clock.now();
  struct timespec deadline = start;
  EXPECT_EQ(ui_wait_key(&deadline), KEY_BACK);
  EXPECT_EQ(timespec_diff_ms(&deadline, &start), 0) << "no step was taken";
}

int g_key_waits = 0;  // reported on the test's own thread

TEST_F(KeyQueueTest, AWaitReportsToTheOperatorOnlyWhenTheQueueIsEmpty) {
  operator_wait_set_listener([](enum operator_wait_kind kind) {
    if (kind == OPERATOR_WAIT_KEY) g_key_waits++;
  });
  g_key_waits = 0;
  struct timespec deadline = clock.now();
  ui_push_result_key(RESULT_KEY_BACK);
  EXPECT_EQ(ui_wait_key(&deadline), KEY_BACK);
  EXPECT_EQ(g_key_waits, 0) << "a queued key is taken without waiting";
  EXPECT_EQ(ui_wait_key(&deadline), ETIMEDOUT);
  EXPECT_EQ(ui_wait_key(&deadline), ETIMEDOUT);
  EXPECT_EQ(g_key_waits, 2) << "one report per one-second step";
  operator_wait_set_listener(nullptr);
}

hosttest::Latch* g_waiter_blocked = nullptr;

TEST_F(KeyQueueTest, APushFromAnotherThreadWakesTheWaiter) {
  // A timed wait here lasts up to 30 s of real time, so the waiter gets the
  // key without a time-out only when the push wakes it, however loaded the
  // machine is. The push comes once the waiter has found the queue empty:
  // that report is made under the queue's lock, which the push then needs.
  clock.set_real_wait_ms(30000);
  hosttest::Latch blocked;
  g_waiter_blocked = &blocked;
  operator_wait_set_listener([](enum operator_wait_kind kind) {
    if (kind == OPERATOR_WAIT_KEY) g_waiter_blocked->open();
  });
  pthread_t pusher;
  ASSERT_EQ(pthread_create(
                &pusher, nullptr,
                [](void*) -> void* {
                  EXPECT_TRUE(g_waiter_blocked->wait());
                  ui_push_result_key(RESULT_KEY_PASS);
                  return nullptr;
                },
                nullptr),
            0);
  struct timespec deadline = clock.now();
  EXPECT_EQ(ui_wait_key(&deadline), KEY_VOLUMEDOWN);
  pthread_join(pusher, nullptr);
  operator_wait_set_listener(nullptr);
  g_waiter_blocked = nullptr;
  EXPECT_EQ(clock.timed_out_waits(), 0) << "woken by the push, not by the time-out";
}

}  // namespace
