// A reader thread of a sensor test or calibration that its handler waits for
// only so long: a sensors HAL whose poll blocks (as a real one does while its
// sensor sends nothing) must not hold the station.
//
// The handler and the reader share one record, freed by whichever of the two
// lets go of it last. The reader owns the right to touch the test's shared
// state and the screen except while it is inside the HAL's poll; a handler
// that gives up on a reader takes that right away for good, so a reader
// still inside the HAL touches nothing but its own stack and the record when
// the poll finally returns, and then ends.
//
// Thread rules: sensor_reader_start(), sensor_reader_end() on the handler's
// thread; sensor_reader_poll() on the reader's own.
#pragma once

#include <hardware/sensors.h>
#include <time.h>

// Time a reader is given to end after its handler asked it to stop, and once
// more after its sensor was switched off.
#define SENSOR_READER_GRACE_MS 2000

// sensor_reader_poll() after the handler gave up on the reader: the body
// must return at once.
#define SENSOR_READER_GIVEN_UP (-100000)

struct sensor_reader;

// Starts body(reader) on a thread of its own; NULL (logged, `who` naming the
// handler) when the thread cannot be started.
struct sensor_reader* sensor_reader_start(void (*body)(struct sensor_reader* reader),
                                          const char* who);

// For the body: the HAL's poll (sensor_poll_logged() with `who` naming the
// reader, or sensor_poll() without its log lines when who is NULL): the
// count of events, negative on failure, or SENSOR_READER_GIVEN_UP.
int sensor_reader_poll(struct sensor_reader* reader, const char* who, sensors_event_t* buf,
                       int count);

// For the handler: waits until the reader ended or `deadline` (clock seam)
// passed; past it calls stop() (switches the sensor off, after which a HAL
// returns from its poll) and waits SENSOR_READER_GRACE_MS more. Then lets go
// of the reader. 0 when it ended, -1 when it is still inside the HAL and was
// given up.
int sensor_reader_end(struct sensor_reader* reader, const struct timespec* deadline,
                      void (*stop)(void));

// A deadline SENSOR_READER_GRACE_MS from now.
struct timespec sensor_reader_grace(void);

// Readers given up on that have not ended yet, and readers that have not
// ended at all.
int sensor_readers_given_up(void);
int sensor_readers_running(void);

// The line a handler shows in red when it gave up on its reader.
#define SENSOR_NO_ANSWER_TEXT "The Sensor Does Not Answer!"
