#pragma once

// DOTFORGE_ADDRESS_SANITIZER is defined when this translation unit is built with the address
// sanitizer, under GCC or clang. The model reader runs without its memory limit then (the
// sanitizer reserves terabytes of address space up front), and the tests of that limit skip.
#if defined(__SANITIZE_ADDRESS__)
#define DOTFORGE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DOTFORGE_ADDRESS_SANITIZER 1
#endif
#endif
