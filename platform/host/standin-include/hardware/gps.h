// GPS HAL module, as the GPS test reaches it: the module and device id
// "gps", a device that hands out the GPS interface, the callbacks record the
// receiver reports through and the satellite status record it reports.
//
// Every record that is handed over starts with its size in bytes, which the
// caller fills with sizeof.
#pragma once

#include <pthread.h>
#include <stddef.h>
#include <stdint.h>

#include <hardware/hardware.h>

#ifdef __cplusplus
extern "C" {
#endif

#define GPS_HARDWARE_MODULE_ID "gps"
#define GPS_MAX_SVS 32

typedef int64_t GpsUtcTime;

typedef struct {
  size_t size;
  int prn;
  float snr;
  float elevation;
  float azimuth;
} GpsSvInfo;

typedef struct {
  size_t size;
  int num_svs;
  GpsSvInfo sv_list[GPS_MAX_SVS];
  uint32_t ephemeris_mask;
  uint32_t almanac_mask;
  uint32_t used_in_fix_mask;
} GpsSvStatus;

typedef struct {
  size_t size;
  uint16_t flags;
  double latitude;
  double longitude;
  double altitude;
  float speed;
  float bearing;
  float accuracy;
  GpsUtcTime timestamp;
} GpsLocation;

typedef struct {
  size_t size;
  uint16_t status;
} GpsStatus;

typedef void (*gps_location_callback)(GpsLocation* location);
typedef void (*gps_status_callback)(GpsStatus* status);
typedef void (*gps_sv_status_callback)(GpsSvStatus* sv_info);
typedef void (*gps_nmea_callback)(GpsUtcTime timestamp, const char* nmea, int length);
typedef void (*gps_set_capabilities)(uint32_t capabilities);
typedef void (*gps_acquire_wakelock)(void);
typedef void (*gps_release_wakelock)(void);
typedef void (*gps_request_utc_time)(void);
typedef pthread_t (*gps_create_thread)(const char* name, void (*start)(void*), void* arg);
typedef void (*gps_extra_callback)(void* data);

typedef struct {
  size_t size;
  gps_location_callback location_cb;
  gps_status_callback status_cb;
  gps_sv_status_callback sv_status_cb;
  gps_nmea_callback nmea_cb;
  gps_set_capabilities set_capabilities_cb;
  gps_acquire_wakelock acquire_wakelock_cb;
  gps_release_wakelock release_wakelock_cb;
  gps_create_thread create_thread_cb;
  gps_request_utc_time request_utc_time_cb;
  gps_extra_callback extra_cb1;  // later HAL versions; left empty here
  gps_extra_callback extra_cb2;
} GpsCallbacks;

typedef struct {
  size_t size;
  int (*init)(GpsCallbacks* callbacks);
  int (*start)(void);
  int (*stop)(void);
  void (*cleanup)(void);
} GpsInterface;

struct gps_device_t {
  struct hw_device_t common;
  const GpsInterface* (*get_gps_interface)(struct gps_device_t* device);
};

#ifdef __cplusplus
}
#endif
