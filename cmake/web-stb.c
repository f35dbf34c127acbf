// Debian ships stb's implementations as a shared library built for the host; the browser
// build compiles the two the game uses from the same headers.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
