#pragma once

#include "Manifest.h"

#include <string>

namespace CLI {
class App;
}

namespace dotforge::cli {

struct TBatchOptions {
    std::string manifest;
    int jobs = 0; // 0: one per core
    TShard shard;
    bool force = false;
    bool quiet = false;
};

CLI::App* AddBatchCommand(CLI::App& app, TBatchOptions& options);

// 0 when every job was done or skipped, 1 when one failed; throws when no job could start.
int RunBatch(const TBatchOptions& options);

} // namespace dotforge::cli
