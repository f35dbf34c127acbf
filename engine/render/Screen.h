#pragma once

namespace bl {

// The size of the screen (window drawable) in pixels. Headless runs keep 1280 x 720 unless
// told otherwise, so layout and ray casts behave the same with and without a window.
struct Screen {
  static int width();
  static int height();
  static void SetSize(int w, int h);
  static float aspect() { return height() > 0 ? static_cast<float>(width()) / height() : 1.f; }
};

}  // namespace bl
