// What the GL driver costs by itself: a window of the game's size that, each frame, clears,
// draws LAYERS full-screen triangles (depth tested, one interpolated colour, the simplest
// fragment work there is) and presents, at the game's 60 fps cap. On a software renderer this
// is the floor under any frame the game can draw at that size: the presentation bench prints
// it beside the game's own figures, taken in the same run.
//
// Usage: driver_floor [--layers N] [--seconds S] [--width W] [--height H]
// Prints: "driver floor: N layers at WxH: F fps, CPU P % of a core, C ms of CPU a frame,
// resident R MiB" (one shader drawing is the least any game holds in memory).
#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

namespace {

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double ResidentMiB() {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0.0;
  char line[256];
  long kb = 0;
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
  }
  std::fclose(f);
  return static_cast<double>(kb) / 1024.0;
}

double NowMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

GLuint Shader(GLenum type, const char* src) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    std::fprintf(stderr, "driver_floor: shader: %s\n", log);
    std::exit(1);
  }
  return s;
}

const char* kVertex = R"(#version 330 core
uniform float uDepth;
out vec3 vColor;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vColor = vec3(p * 0.25 + 0.5, uDepth);
  gl_Position = vec4(p, uDepth, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec3 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

int Arg(int argc, char** argv, const char* name, int fallback) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], name) == 0) return std::atoi(argv[i + 1]);
  }
  return fallback;
}

}  // namespace

int main(int argc, char** argv) {
  const int layers = Arg(argc, argv, "--layers", 1);
  const int seconds = Arg(argc, argv, "--seconds", 5);
  const int width = Arg(argc, argv, "--width", 1280);
  const int height = Arg(argc, argv, "--height", 720);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "driver_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("driver floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    std::fprintf(stderr, "driver_floor: no GL 3.3 context: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetSwapInterval(0);  // the cap below, as the game's own
  GLuint program = glCreateProgram();
  glAttachShader(program, Shader(GL_VERTEX_SHADER, kVertex));
  glAttachShader(program, Shader(GL_FRAGMENT_SHADER, kFragment));
  glLinkProgram(program);
  glUseProgram(program);
  const GLint depth = glGetUniformLocation(program, "uDepth");
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  glBindVertexArray(vao);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);

  auto frame = [&] {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Nearest first, as a game draws its opaque world: each layer pays the depth test.
    for (int i = 0; i < layers; ++i) {
      glUniform1f(depth, -0.5f + 0.9f * static_cast<float>(i) / static_cast<float>(layers));
      glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    SDL_GL_SwapWindow(window);
  };
  for (int i = 0; i < 30; ++i) frame();  // the driver's first-use work out of the count

  // Paced to deadlines, as the game's own limiter: a whole-millisecond delay after each frame
  // would run a little fast (SDL_Delay rounds down) or drift slow.
  using Clock = std::chrono::steady_clock;
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60.0));
  const double start = NowMs(), cpuStart = ProcessCpuMs();
  auto next = Clock::now();
  int frames = 0;
  while (NowMs() - start < seconds * 1000.0) {
    frame();
    ++frames;
    next += period;
    const auto now = Clock::now();
    if (next < now - period) next = now;  // fell behind: start afresh
    if (next > now) std::this_thread::sleep_until(next);
  }
  const double wall = NowMs() - start, cpu = ProcessCpuMs() - cpuStart;
  std::printf("driver floor: %d layers at %dx%d: %.1f fps, CPU %.0f %% of a core, %.2f ms of CPU a frame, "
              "resident %.1f MiB\n",
              layers, width, height, frames * 1000.0 / wall, cpu / wall * 100.0, cpu / frames, ResidentMiB());
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
