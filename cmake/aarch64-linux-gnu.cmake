# Cross-builds for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu, against the multiarch
# :arm64 development packages (`scripts/install-deps arm64`). Programs built here run under
# qemu-aarch64, which is also how CMake runs them during the build (test discovery) and ctest.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Headers and libraries from the cross C library and the :arm64 packages only; programs (the
# code generators, ccache) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)

# The programs run against the multiarch :arm64 C library (/lib/ld-linux-aarch64.so.1 and
# /lib/aarch64-linux-gnu), not with qemu's -L /usr/aarch64-linux-gnu: that prefix holds the cross
# compiler's own, older glibc build, whose loader beside the newer libc.so.6 of the :arm64
# packages hangs in the first pthread_create.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
