/*
 * Passes tightly packed RGBA rows to stb_image_write, with a stride of width * 4 bytes, and logs
 * only when that library reports failure.
 */
#include "backend/video/Screenshot.h"

#include <stb_image_write.h>

#include "engine/core/Log.h"

namespace bl {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width * height * 4)) return false;
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    Log::Format("Cannot write the screenshot {}", path);
    return false;
  }
  return true;
}

}  // namespace bl
