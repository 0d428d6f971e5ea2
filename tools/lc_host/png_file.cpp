// PNG writing and reading through libpng.
#include "tools/lc_host/png_file.h"

#include <png.h>
#include <stdio.h>

// Writes 4-byte pixel frames to RGB PNG files and reads them back through libpng. Both functions
// open the file, build libpng's two structs and arm setjmp before the first call that can fail,
// because libpng reports an error by jumping back there; the branch then frees the structs, closes
// the file and returns -1. The filler setting bridges 3-byte file pixels and 4-byte memory pixels
// in each direction.
int png_write_rgbx(const std::string& path, const uint8_t* pixels, int width, int height,
                   int row_bytes) {
  FILE* f = fopen(path.c_str(), "wbe");
  if (f == nullptr) return -1;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    fclose(f);
    return -1;
  }
  png_init_io(png, f);
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Pixels are R, G, B, X: libpng drops the fourth byte.
  png_set_filler(png, 0, PNG_FILLER_AFTER);
  for (int y = 0; y < height; y++) {
    png_write_row(png, const_cast<png_bytep>(pixels + (size_t)y * row_bytes));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes the last buffered bytes, so a write that fails only now, as on a full disk,
  // still returns -1.
  return fclose(f) == 0 ? 0 : -1;
}

int png_read_rgbx(const std::string& path, std::vector<uint8_t>* pixels, int* width, int* height) {
  FILE* f = fopen(path.c_str(), "rbe");
  if (f == nullptr) return -1;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(f);
    return -1;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  // Palette, grey, alpha and 16-bit images are refused here, before the outputs are touched.
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB || png_get_bit_depth(png, info) != 8) {
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(f);
    return -1;
  }
  png_set_filler(png, 0, PNG_FILLER_AFTER);
  *width = (int)png_get_image_width(png, info);
  *height = (int)png_get_image_height(png, info);
  // Rows are packed without padding: a 2 x 3 image takes 24 bytes, and row 1 starts at byte 8.
  pixels->assign((size_t)*width * *height * 4, 0);
  for (int y = 0; y < *height; y++)
    png_read_row(png, pixels->data() + (size_t)y * *width * 4, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  fclose(f);
  return 0;
}
