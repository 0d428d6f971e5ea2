// Shared set-up of the backend and input tests: a fixture root, fake drivers
// behind the kernel-call table, a log capture and a fake clock.
#pragma once

#include <gtest/gtest.h>

#include "base/config.h"
#include "display/input.h"
#include "display/keyqueue.h"
#include "display/surface.h"
#include "platform/host/clock.h"
#include "platform/host/testing/fake_clock.h"
#include "platform/host/testing/fake_kernel.h"
#include "platform/host/testing/fixture.h"
#include "platform/host/testing/log_capture.h"

class DeviceTest : public ::testing::Test {
 protected:
  DeviceTest() {
    gr_flip_nocopy_flag.store(0);
    config_reset();
    input_reset();
  }
  ~DeviceTest() override {
    gr_flip_nocopy_flag.store(0);
    input_reset();
    config_reset();
  }

  // The next queued key, or ETIMEDOUT (110) when none is queued.
  int next_key() {
    struct timespec deadline;
    clock_now(&deadline);
    return ui_wait_key(&deadline);
  }

  // Every queued key, in order.
  std::vector<int> drain_keys() {
    std::vector<int> keys;
    for (int k; (k = next_key()) != ETIMEDOUT;) keys.push_back(k);
    return keys;
  }

  hosttest::FixtureRoot root;  // first: the fakes resolve paths against it
  hosttest::FakeKernel kernel;
  hosttest::LogCapture log;
  hosttest::FakeClock clock;
};
