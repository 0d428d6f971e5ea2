// Records every string the graphics core draws, with its colour, so that
// tests can check the texts of a screen without reading pixels.
#pragma once

#include <stdint.h>

#include <mutex>
#include <string>
#include <vector>

#include "display/graphics.h"

class ScreenText {
 public:
  static const uint32_t kWhite = 0xFFFFFF;
  static const uint32_t kRed = 0xFF0000;
  static const uint32_t kGreen = 0x00FF00;

  struct Text {
    int row;  // text row of a test screen (ui_draw_text_line)
    std::string text;
    uint32_t rgb;
  };

  ScreenText() {
    self() = this;
    gr_set_text_observer(observe);
  }
  ~ScreenText() {
    gr_set_text_observer(nullptr);
    self() = nullptr;
  }
  ScreenText(const ScreenText&) = delete;
  ScreenText& operator=(const ScreenText&) = delete;

  std::vector<Text> all() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return texts_;
  }
  // Times `text` was drawn (whole strings), in any colour or in `rgb`.
  int count(const std::string& text) const { return count_if(text, false, 0); }
  int count(const std::string& text, uint32_t rgb) const { return count_if(text, true, rgb); }
  bool has(const std::string& text) const { return count(text) > 0; }
  bool has(const std::string& text, uint32_t rgb) const { return count(text, rgb) > 0; }
  // Whether `text` was drawn in `rgb` as one line that the screen may have
  // wrapped into pieces drawn one after the other.
  bool has_line(const std::string& text, uint32_t rgb) const {
    std::vector<Text> texts = all();
    for (size_t i = 0; i < texts.size(); i++) {
      std::string joined;
      for (size_t j = i; j < texts.size() && texts[j].rgb == rgb && joined.size() < text.size();
           j++) {
        joined += texts[j].text;
        if (joined == text) return true;
      }
    }
    return false;
  }
  // The texts in the order drawn, for failure output.
  std::string dump() const {
    std::string out;
    for (const Text& t : all()) out += std::to_string(t.row) + ": " + t.text + "\n";
    return out;
  }
  void clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    texts_.clear();
  }

 private:
  static ScreenText*& self() {
    static ScreenText* recorder;
    return recorder;
  }
  // Called with the graphics lock held: only records.
  static void observe(int, int y, const char* text, uint32_t rgb) {
    ScreenText* s = self();
    if (s == nullptr) return;
    std::lock_guard<std::mutex> lock(s->mutex_);
    s->texts_.push_back({(y - 69) / 35 + 1, text, rgb});
  }
  int count_if(const std::string& text, bool by_colour, uint32_t rgb) const {
    int n = 0;
    for (const Text& t : all()) {
      if (t.text == text && (!by_colour || t.rgb == rgb)) n++;
    }
    return n;
  }

  mutable std::mutex mutex_;
  std::vector<Text> texts_;
};
