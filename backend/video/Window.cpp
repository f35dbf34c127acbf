/*
 * Keeps one SDL window and its OpenGL context, along with cached sizes and the vsync and
 * fullscreen state. Open must succeed before the rest has effect; without a window most calls do
 * nothing or return a neutral value. Open and ToggleFullscreen refresh the sizes themselves, while
 * any other resize needs a RefreshSize call, since the pixel scales come from the cached values.
 */
#include "backend/video/Window.h"

#include <SDL.h>
#include "backend/video/GL.h"

#include "engine/core/Log.h"

namespace bl {

Window::~Window() { Close(); }

bool Window::Open(const Options& o) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = std::string("no display: ") + SDL_GetError();
    return false;
  }
#ifdef __EMSCRIPTEN__
  // OpenGL ES 3.0: WebGL 2 on the page's canvas.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  // SDL reads these attributes when it creates the window and context, so they must be set first.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             o.width, o.height, flags);
  if (!window_) {
    error_ = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error_ = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
    // The message is copied before this, as closing makes SDL calls that could replace it.
    Close();
    return false;
  }
  fullscreen_ = o.fullscreen;
  // Setting the interval needs a current context, which creating one provides. Zero means the
  // driver accepted.
  vsync_ = o.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!o.vsync) SDL_GL_SetSwapInterval(0);
  SDL_SetWindowMinimumSize(window_, 320, 180);
  RefreshSize();
  return true;
}

// The context goes before its window. Nulling both lets the destructor follow an explicit Close.
void Window::Close() {
  if (context_) SDL_GL_DeleteContext(context_);
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
}

void Window::Present() {
  if (window_) SDL_GL_SwapWindow(window_);
}

void Window::ToggleFullscreen() {
  if (!window_) return;
  fullscreen_ = !fullscreen_;
  // Desktop fullscreen takes the desktop's resolution, so the sizes must be read again.
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  RefreshSize();
}

void Window::SetFullscreen(bool on) {
  if (on != fullscreen_) ToggleFullscreen();
}

void Window::SetVsync(bool on) {
  if (!window_) return;
  vsync_ = on && SDL_GL_SetSwapInterval(1) == 0;
  if (!on) SDL_GL_SetSwapInterval(0);
}

int Window::displayHz() const {
  SDL_DisplayMode mode;
  const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  // A failed lookup gives a negative index, replaced by display 0; a rate of 0 means unspecified
  // and falls to 60.
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0) {
    return mode.refresh_rate;
  }
  return 60;
}

// 2560 drawable pixels over 1280 window points give 2; with no size known yet, 1.
float Window::pixelScaleX() const { return winW_ > 0 ? static_cast<float>(drawW_) / winW_ : 1.f; }
float Window::pixelScaleY() const { return winH_ > 0 ? static_cast<float>(drawH_) / winH_ : 1.f; }

bool Window::RefreshSize() {
  if (!window_) return false;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  SDL_GetWindowSize(window_, &winW_, &winH_);
  // Compared before the cache is overwritten. The window size is updated too but does not count as
  // a change.
  bool changed = w != drawW_ || h != drawH_;
  drawW_ = w;
  drawH_ = h;
  return changed;
}

std::string Window::rendererName() const {
  if (!context_) return {};
  // May return null, which must not reach the std::string.
  const GLubyte* r = glGetString(GL_RENDERER);
  return r ? reinterpret_cast<const char*>(r) : "";
}

}  // namespace bl
