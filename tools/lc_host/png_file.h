// PNG files of 4-byte RGBX frames: written by the host runner, read back by
// its tests.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

// Writes width x height pixels of 4 bytes (R, G, B, unused), rows
// row_bytes apart, as an RGB PNG. Returns 0 or -1.
int png_write_rgbx(const std::string& path, const uint8_t* pixels, int width, int height,
                   int row_bytes);

// Reads an 8-bit RGB PNG into 4-byte RGBX pixels (byte 3 zero), rows
// width * 4 bytes apart. Returns 0 or -1.
int png_read_rgbx(const std::string& path, std::vector<uint8_t>* pixels, int* width, int* height);
