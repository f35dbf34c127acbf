#pragma once
// The GL entry points: libepoxy on the desktop; in the browser, WebGL 2 through
// Emscripten's OpenGL ES 3.0 headers (the shaders are the same, see ShaderHeader).
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
