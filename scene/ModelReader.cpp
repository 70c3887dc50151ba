#include "ModelReader.h"

#include "MeshWire.h"
#include "scene/ModelFile.h"
#include "scene/SceneErrors.h"

#include <new>

#include <sys/resource.h>
#include <unistd.h>

namespace dotforge::scene {
namespace {

// assimp asks for gigabytes at once on some broken files; within this it gets an allocation
// failure, which it reports as an error, instead of the machine's memory. Address sanitizer
// reserves terabytes of address space up front, so it runs without the limit.
#if defined(__SANITIZE_ADDRESS__)
#define DOTFORGE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DOTFORGE_ADDRESS_SANITIZER 1
#endif
#endif

void LimitMemory() {
#ifndef DOTFORGE_ADDRESS_SANITIZER
    constexpr rlim_t kAddressSpace = rlim_t{8} << 30;
    const rlimit limit{kAddressSpace, kAddressSpace};
    setrlimit(RLIMIT_AS, &limit);
#endif
}

} // namespace

void ReadModelInto(const std::filesystem::path& path, int fd) {
    LimitMemory();
    TWireWriter writer(fd);
    try {
        writer.Model(LoadModelFile(path));
    } catch (const ESceneError& error) {
        writer.Failure(error.what(), error.Fault());
    } catch (const std::bad_alloc&) {
        writer.Failure("cannot read model " + path.string() + ": out of memory",
                       TModelFault::TooLarge);
    } catch (const std::exception& error) {
        writer.Failure("cannot read model " + path.string() + ": " + error.what(),
                       TModelFault::Other);
    }
    _exit(0);
}

} // namespace dotforge::scene
