#pragma once
#include <string>

struct SDL_Window;
union SDL_Event;

namespace bl {

// The game's window with its OpenGL 3.3 core context. Resizable and high-DPI aware: the
// drawable size (what the renderer draws, in real pixels) may be larger than the window's
// size in screen points. Vsync is asked for; where the driver refuses it (Xvfb) the app's
// own frame cap keeps the game from spinning.
class Window {
 public:
  struct Options {
    std::string title = "Bayline";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
  };

  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window; false with `error()` set when there is no display or no GL 3.3.
  bool Open(const Options& options);
  void Close();
  bool isOpen() const { return window_ != nullptr; }
  const std::string& error() const { return error_; }

  // Shows the frame drawn since the last call.
  void Present();
  void ToggleFullscreen();
  void SetFullscreen(bool on);
  // Asks for vsync or drops it; `vsync()` says whether the driver took it.
  void SetVsync(bool on);
  // The display's refresh rate, 60 when it does not say.
  int displayHz() const;
  bool fullscreen() const { return fullscreen_; }
  bool vsync() const { return vsync_; }

  // Drawable pixels, and pixels per window point (2 on a Retina-style screen).
  int drawableWidth() const { return drawW_; }
  int drawableHeight() const { return drawH_; }
  float pixelScaleX() const;
  float pixelScaleY() const;
  // Re-reads the sizes; true when the drawable size changed (after a resize event).
  bool RefreshSize();

  SDL_Window* handle() const { return window_; }
  // The GL driver's description ("llvmpipe (LLVM 15.0.6, 256 bits)"), for the log.
  std::string rendererName() const;

 private:
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::string error_;
  int drawW_ = 0, drawH_ = 0, winW_ = 0, winH_ = 0;
  bool fullscreen_ = false;
  bool vsync_ = false;
};

}  // namespace bl
