// A clock gate for the sensor tests: time moves only once every running
// sensor reader waits inside the fake HAL's poll (or none runs), when no
// reader can end or reach its poll by itself.
#pragma once

#include <functional>
#include <utility>

#include "cases/sensor_reader.h"
#include "cases/tests/clock_gate.h"

class ParkedReaders : public ClockGate {
 public:
  // `parked` counts the polls waiting inside the fake HAL.
  explicit ParkedReaders(std::function<int()> parked)
      : ClockGate([parked = std::move(parked)] {
          int running = sensor_readers_running();
          return running == 0 || parked() >= running;
        }) {}
};
