// Sensor calibration through the sensor hub driver: a command node that takes
// one short text command, and a result node that holds the hub's answer (a
// decimal number: 2 after step 1 lets the calibration go on, 0 after step 3
// is success).
#pragma once

#define SENSOR_CALI_CMD "/sys/class/vlmr_sensorhub/sensor_hub/calibrator_cmd"
#define SENSOR_CALI_DATA "/sys/class/vlmr_sensorhub/sensor_hub/calibrator_data"

// The hub's answer as a number: the decimal number it starts with (after
// blanks and a sign): 0 with *value set, or -1 when there is none or it does
// not fit an int ("error: -EIO" is no answer, not 0).
int hub_answer_value(const char* text, int* value);

// Writes one command to the hub: 0, or -1 (no text, no node, short write).
int SenCaliCmd(const char* text);

struct sensor_reader;

// Display threads of the automatic calibrations (sensor_reader bodies) and
// the manual worker.
void asensorcali_thread(struct sensor_reader* reader);
void gsensorcali_thread(struct sensor_reader* reader);
void msensorcali_thread(struct sensor_reader* reader);
void prosensorcali_auto_thread(struct sensor_reader* reader);
void* prosensorcali_thread(void* arg);
