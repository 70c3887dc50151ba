// The model library runs in a forked child that sends the mesh back through a pipe, so that a
// file it crashes or loops on ends the child, never the program. glibc's fork leaves malloc
// usable in the child of a threaded program, and the child touches nothing else of ours.

#include "MeshWire.h"
#include "SceneBackends.h"
#include "scene/ModelFile.h"
#include "scene/SceneErrors.h"

#include <csignal>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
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

[[noreturn]] void RunChild(const std::filesystem::path& path, int out) {
    LimitMemory();
    TWireWriter writer(out);
    try {
        writer.Model(LoadModelFile(path));
    } catch (const ESceneError& error) {
        writer.Failure(error.what());
    } catch (const std::bad_alloc&) {
        writer.Failure("cannot read model " + path.string() + ": out of memory");
    } catch (const std::exception& error) {
        writer.Failure("cannot read model " + path.string() + ": " + error.what());
    }
    // No exit handlers: they belong to the parent's state.
    _exit(0);
}

std::string ChildEnd(pid_t child, const std::filesystem::path& path, const TWireResult& result) {
    const bool cutShort = result.timedOut || result.stopped;
    if (cutShort) kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    const std::string prefix = "cannot read model " + path.string() + ": ";
    if (result.timedOut) return prefix + "the model library took too long and was stopped";
    if (result.stopped) return prefix + "the reading was stopped";
    if (WIFSIGNALED(status))
        return prefix + "the model library crashed on it (" + strsignal(WTERMSIG(status)) + ")";
    return prefix + "the model library ended without a result";
}

class TPipe {
  public:
    TPipe() {
        if (pipe(ends_) != 0) throw ESceneError("cannot start the model reader: no pipe");
        // A large model is tens of megabytes; the default 64 KB pipe makes that thousands of
        // turns between the two processes. Where the system refuses, the default still works.
        fcntl(ends_[1], F_SETPIPE_SZ, 1 << 20);
    }
    ~TPipe() {
        CloseRead();
        CloseWrite();
    }
    TPipe(const TPipe&) = delete;
    TPipe& operator=(const TPipe&) = delete;
    int Read() const { return ends_[0]; }
    int Write() const { return ends_[1]; }
    void CloseRead() { Close(ends_[0]); }
    void CloseWrite() { Close(ends_[1]); }

  private:
    static void Close(int& fd) {
        if (fd >= 0) close(fd);
        fd = -1;
    }
    int ends_[2] = {-1, -1};
};

} // namespace

TModel LoadModelFileIsolated(const std::filesystem::path& path, std::chrono::milliseconds timeLimit,
                             std::stop_token stop) {
    LoadSceneBackends();
    TPipe channel;
    const pid_t child = fork();
    if (child < 0)
        throw ESceneError("cannot start the model reader: " + std::string(strerror(errno)));
    if (child == 0) {
        channel.CloseRead();
        RunChild(path, channel.Write());
    }
    channel.CloseWrite();
    TWireReader reader(channel.Read(), std::chrono::steady_clock::now() + timeLimit,
                       std::move(stop));
    TWireResult result = reader.Read();
    if (result.kind == TWireResult::Kind::Broken) throw ESceneError(ChildEnd(child, path, result));
    ChildEnd(child, path, result);
    if (result.kind == TWireResult::Kind::Failure) throw ESceneError(result.message);
    return std::move(result.model);
}

} // namespace dotforge::scene
