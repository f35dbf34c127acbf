// Preloaded into a program under measurement: counts the frames it presents, whether through
// SDL2 or straight through GLX, in a shared 8-byte file named by $SWAP_COUNT_FILE, so that a
// bench outside can divide the CPU it counts by the frames drawn in the same span.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

static volatile uint64_t* counter;
static __thread int inSdlSwap;  // SDL's own call to GLX is the same frame

__attribute__((constructor)) static void Open(void) {
  const char* path = getenv("SWAP_COUNT_FILE");
  if (!path) return;
  int fd = open(path, O_RDWR | O_CREAT, 0600);
  if (fd < 0) return;
  if (ftruncate(fd, sizeof(uint64_t)) == 0) {
    void* p = mmap(NULL, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (p != MAP_FAILED) counter = p;
  }
  close(fd);
}

static void Count(void) {
  if (counter) __atomic_add_fetch(counter, 1, __ATOMIC_RELAXED);
}

void SDL_GL_SwapWindow(void* window) {
  static void (*real)(void*);
  if (!real) real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
  Count();
  inSdlSwap = 1;
  real(window);
  inSdlSwap = 0;
}

void glXSwapBuffers(void* display, unsigned long drawable) {
  static void (*real)(void*, unsigned long);
  if (!real) real = (void (*)(void*, unsigned long))dlsym(RTLD_NEXT, "glXSwapBuffers");
  if (!inSdlSwap) Count();
  real(display, drawable);
}
