// dotforge-model-reader MODEL: the process the programs start for each model file they read
// (IsolatedLoad.cpp). It writes the model to standard output in the wire format of MeshWire.h;
// a file that crashes or hangs the model library ends this process, never the program.

#include "ModelReader.h"
#include "base/ModulePlaces.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <sys/prctl.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: dotforge-model-reader MODEL (started by the Dotforge programs)\n",
                   stderr);
        return 2;
    }
    // A program that ends without waiting (killed, interrupted) takes its reader with it; the
    // thread that started the reader waits for it, so that ends only with the program.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Installed beside the Python module, the model library's module lies beside this program.
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) dotforge::LookForModulesIn(self.parent_path());
    dotforge::scene::ReadModelInto(argv[1], STDOUT_FILENO);
}
