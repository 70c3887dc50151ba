#pragma once

#include <filesystem>
#include <string>

namespace dotforge {

// The entry point `symbol` of the module the build made at `built`, loaded on the first call
// and kept for the life of the process. Looked for in ModulePlaces(built). Throws
// std::runtime_error: "the <what> cannot be loaded: <why>" or "the <what> <file> has no entry
// point"; a later call tries again.
void* ModuleEntry(const std::filesystem::path& built, const char* symbol, const std::string& what);

} // namespace dotforge
