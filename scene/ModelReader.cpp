#include "ModelReader.h"

#include "MeshWire.h"
#include "scene/AddressSanitizer.h"
#include "scene/ModelFile.h"
#include "scene/SceneErrors.h"

#include <algorithm>
#include <fstream>
#include <new>

#include <sys/resource.h>
#include <unistd.h>

namespace dotforge::scene {
namespace {

// assimp asks for gigabytes at once on some broken files (a 536-byte GLB whose chunk claims 4 GB);
// within the limit it gets an allocation failure, which it reports as an error, instead of the
// machine's memory. The limit follows the file's size, so that a batch of such files on several
// cores cannot take the machine either: a model needs some tens of times its size, and the
// floor covers the program itself and the small models. Address sanitizer reserves terabytes of
// address space up front, so it runs without the limit (scene/AddressSanitizer.h).

// What the process maps already: little for the reader program, a whole program's worth for a
// forked copy of one.
[[maybe_unused]] std::uintmax_t MappedNow() {
    std::ifstream statm("/proc/self/statm");
    std::uintmax_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::uintmax_t>(sysconf(_SC_PAGESIZE));
}

[[maybe_unused]] rlim_t AddressSpaceFor(const std::filesystem::path& path) {
    constexpr std::uintmax_t kFloor = std::uintmax_t{1} << 30;
    constexpr std::uintmax_t kCeiling = std::uintmax_t{8} << 30;
    constexpr std::uintmax_t kPerByte = 64;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    const std::uintmax_t model =
        error ? kFloor : std::clamp(size, kFloor / kPerByte, kCeiling / kPerByte) * kPerByte;
    return static_cast<rlim_t>(MappedNow() + model);
}

void LimitMemory([[maybe_unused]] const std::filesystem::path& path) {
#ifndef DOTFORGE_ADDRESS_SANITIZER
    const rlim_t addressSpace = AddressSpaceFor(path);
    const rlimit limit{addressSpace, addressSpace};
    setrlimit(RLIMIT_AS, &limit);
#endif
}

// The model library reports the failed allocation by the exception's name.
std::string Plain(const std::string& message) {
    static const std::string kBadAlloc = "std::bad_alloc";
    if (!message.ends_with(kBadAlloc)) return message;
    return message.substr(0, message.size() - kBadAlloc.size()) +
           "out of memory: it asks for far more than a file of its size needs";
}

} // namespace

void ReadModelInto(const std::filesystem::path& path, int fd) {
    LimitMemory(path);
    TWireWriter writer(fd);
    try {
        writer.Model(LoadModelFile(path));
    } catch (const ESceneError& error) {
        const std::string message = Plain(error.what());
        // The model library's failed allocation arrives as its own error: the file asked for
        // more memory than its size allows.
        writer.Failure(message, message == error.what() ? error.Fault() : TModelFault::TooLarge);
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
