// The sensor tests (accelerometer, magnetic field, gyroscope, light and
// proximity, pressure: a file each) and what they share with each other and
// with the sensor calibrations: the step that opens the sensors HAL on a test
// screen, the screen and thread helpers of the tests, and each test's pass
// rule.
//
// Threads: the helpers run on a test's UI thread; the pass rules on any.
#pragma once

#include <pthread.h>
#include <stdint.h>

// Longest wait for one event of a sensor that is an input device.
#define SENSOR_INPUT_WAIT_MS 1000

// Opens the HAL on a test screen when sensor_hal_state is negative: shows
// "Sensor is Opening, Please Wait..." at *row, loads, wipes the text and goes
// on in white. Either way *row ends one row below where it was, with that
// row empty. Returns sensor_hal_state.
int sensor_hal_open_step(int* row);

// Seconds of the clock seam, for the case-time log lines, and those since
// start.
int64_t sensor_now_seconds(void);
int64_t sensor_seconds_since(int64_t start);

// ---- Screens and threads of the sensor tests ----

// Clears the screen, sets the title and writes "The Info of the Sensor:" in
// white at row 2; returns the next row.
int sensor_start_screen(const char* title);
// The verdict's line at row: "Test Fail!" in red for a fail, "Test Pass!" in
// green for a pass, else "Test Unfinish!" in white. Not flipped.
void sensor_draw_verdict(int row, int verdict);
// The handler gave up on its reader: SENSOR_NO_ANSWER_TEXT in red at row,
// flipped.
void sensor_draw_no_answer(int row);
// "Open Sensor Failed!!" in red at *row, which moves past it; flipped.
void sensor_draw_open_failed(int* row);
// After the HAL open step (its result in state): switches the HAL sensor
// `name` on and returns its index, or shows the failure and returns -1 (a
// second later when the HAL did not open). who and label name the handler and
// the sensor in the log line of the index.
int sensor_enable_on_screen(int state, int* row, const char* name, const char* who,
                            const char* label);
// Starts body on a thread of its own: true, or false (logged as who) when it
// cannot be started.
bool sensor_start_thread(pthread_t* thread, void* (*body)(void*), const char* who);
// Whether a HAL value is a number that an int holds: NaN, an infinity or a
// value beyond the int range (whose conversion is undefined and differs
// between targets) never passes a rule.
bool sensor_value_fits_int(float value);

// ---- Pass rules ----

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
