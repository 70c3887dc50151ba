// The model library runs in a process of its own that sends the mesh back through a pipe, so that
// a file it crashes or loops on ends that process, never the program. The process is a fresh one
// (dotforge-model-reader) where the build made it or it is installed beside the Python module:
// a forked copy of a program with threads inherits every lock one of them held at that moment,
// and the sanitizers' allocator, for one, then never gets its lock back. Where the reader is not
// to be found, the program forks after all: glibc's fork leaves malloc usable in the child.

#include "MeshWire.h"
#include "ModelReader.h"
#include "SceneBackends.h"
#include "base/ModulePlaces.h"
#include "scene/ModelFile.h"
#include "scene/SceneErrors.h"

#include <csignal>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace dotforge::scene {
namespace {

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
        // Not inherited by the reader: it gets the writing end as its standard output.
        if (pipe2(ends_, O_CLOEXEC) != 0)
            throw ESceneError("cannot start the model reader: no pipe");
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

// The reader program, if there is one to start.
std::optional<std::filesystem::path> ReaderProgram() {
#ifdef DOTFORGE_MODEL_READER
    for (const std::filesystem::path& place : ModulePlaces(DOTFORGE_MODEL_READER))
        if (access(place.c_str(), X_OK) == 0) return place;
#endif
    return std::nullopt;
}

// The reader starts with no signal blocked and the usual ones at their default, whatever the
// calling thread has (the command line blocks the interrupting signals in its threads).
bool SetReaderSignals(posix_spawnattr_t& attributes) {
    sigset_t none, usual;
    sigemptyset(&none);
    sigemptyset(&usual);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE})
        sigaddset(&usual, signal);
    return posix_spawnattr_setsigmask(&attributes, &none) == 0 &&
           posix_spawnattr_setsigdefault(&attributes, &usual) == 0 &&
           posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) ==
               0;
}

pid_t StartReader(const std::filesystem::path& program, const std::filesystem::path& path,
                  int out) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) throw std::bad_alloc();
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        throw std::bad_alloc();
    }
    int failure = posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    if (failure == 0 && !SetReaderSignals(attributes)) failure = EINVAL;
    pid_t child = -1;
    if (failure == 0) {
        const std::string programName = program.string();
        const std::string pathName = path.string();
        char* const arguments[] = {const_cast<char*>(programName.c_str()),
                                   const_cast<char*>(pathName.c_str()), nullptr};
        failure =
            posix_spawn(&child, programName.c_str(), &actions, &attributes, arguments, environ);
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failure != 0)
        throw ESceneError("cannot start the model reader: " + std::string(strerror(failure)));
    return child;
}

pid_t ForkReader(const std::filesystem::path& path, TPipe& channel) {
    // The child must not run the dynamic loader: another thread may hold its lock.
    LoadSceneBackends();
    const pid_t child = fork();
    if (child < 0)
        throw ESceneError("cannot start the model reader: " + std::string(strerror(errno)));
    if (child == 0) {
        channel.CloseRead();
        ReadModelInto(path, channel.Write());
    }
    return child;
}

} // namespace

TModel LoadModelFileIsolated(const std::filesystem::path& path, std::chrono::milliseconds timeLimit,
                             std::stop_token stop) {
    TPipe channel;
    const std::optional<std::filesystem::path> program = ReaderProgram();
    const pid_t child =
        program ? StartReader(*program, path, channel.Write()) : ForkReader(path, channel);
    channel.CloseWrite();
    TWireReader reader(channel.Read(), std::chrono::steady_clock::now() + timeLimit,
                       std::move(stop));
    TWireResult result = reader.Read();
    if (result.kind == TWireResult::Kind::Broken)
        throw ESceneError(ChildEnd(child, path, result),
                          result.stopped ? TModelFault::Other : TModelFault::ReaderFailed);
    ChildEnd(child, path, result);
    if (result.kind == TWireResult::Kind::Failure) throw ESceneError(result.message, result.fault);
    return std::move(result.model);
}

} // namespace dotforge::scene
