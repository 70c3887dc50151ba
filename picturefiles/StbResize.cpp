// stb's resampler, compiled here with the project's floating flags rather than linked from
// Debian's libstb: that library is built with the compiler's defaults, which on 64-bit ARM fuse
// the filter's multiplications and additions and so round some pixels of a scaled texture the
// other way than on x86-64. Compiled without contraction, it scales alike on every machine.
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>
