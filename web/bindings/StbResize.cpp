// stb's resampler, compiled from its header: the web build links no system library.

#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>
