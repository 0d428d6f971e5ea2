// Pieces shared by the sensor tests and the sensor calibrations: the step
// that opens the sensors HAL on a test screen, and the pass rules of the
// sensor tests.
#ifndef LINECHECK_CASES_SENSOR_TESTS_H
#define LINECHECK_CASES_SENSOR_TESTS_H

#include <stdint.h>

// Opens the HAL on a test screen when sensor_hal_state is negative: shows
// "Sensor is Opening, Please Wait..." at *row, loads, wipes the text and goes
// on in white. Either way *row ends one row below where it was, with that
// row empty. Returns sensor_hal_state.
int sensor_hal_open_step(int* row);

// Seconds of the clock seam, for the case-time log lines.
int64_t sensor_now_seconds(void);

// Accelerometer: whether a raw axis value passes (values above 10000 are in
// thousandths).
int asensor_axis_passes(int value);
// Gyroscope: whether an axis value passes (its integer part, in thousandths
// above 10000, is 4 to 6 either way). NaN, infinities and values beyond the
// int range never pass.
int gsensor_axis_passes(float value);
// Magnetic field: whether an axis moved far enough from its reference (the
// difference, truncated, is beyond 20 either way). NaN, infinities and
// values beyond the int range never move an axis.
int msensor_axis_moved(float reference, float value);
// Light: the last lux value and the number of changes seen in this run.
struct lux_state {
  int last;
  int changes;
};
// Takes a lux reading; non-zero once the light part passed (a second change).
int lux_reading_passes(struct lux_state* state, int value);
// Pressure: whether a reading counts, given the reading before it.
int pressure_reading_counts(float value, float previous);

#endif
