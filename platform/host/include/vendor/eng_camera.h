// Test entry points of the board's camera HAL library
// (/system/lib/hw/camera.<board platform>.so), looked up by name at run time.
// Between init and deinit the library draws the live preview of one camera
// through the display backend and draw surface it was given.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

struct gr_backend;
struct gr_surface;

// Camera ids that init takes.
enum {
  ENG_CAMERA_BACK = 0,
  ENG_CAMERA_FRONT = 1,
  ENG_CAMERA_BACK_AUX = 2,
  ENG_CAMERA_FRONT_AUX = 3,
};

// 0 once the preview runs.
typedef int (*eng_camera_init_fn)(int camera_id, struct gr_backend* backend,
                                  struct gr_surface* surface);
typedef void (*eng_camera_deinit_fn)(void);
typedef void (*eng_camera_capture_fn)(int arg);
typedef void (*eng_camera_close_fn)(void);

#define ENG_CAMERA_INIT "eng_tst_camera_init"
#define ENG_CAMERA_DEINIT "eng_tst_camera_deinit"
#define ENG_CAMERA_CAPTURE "eng_camera_capture"
#define ENG_CAMERA_CLOSE "eng_test_camera_close"

#ifdef __cplusplus
}
#endif
