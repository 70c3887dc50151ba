# The layer's sources that call no codec library and no operating system service: the resampler
# the render job uses and the density a PNG file states. The web build (web/CMakeLists.txt)
# compiles these alone; stb's resampler is compiled from its header there.
set(DOTFORGE_PICTUREFILES_PORTABLE_SOURCES PhysicalSize.cpp PictureScaling.cpp)
