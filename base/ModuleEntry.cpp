/*
 * Turns a module path and a symbol name into an address: ModuleEntry looks in its cache, and on a
 * miss OpenModule tries the places in order and dlsym finds the symbol.
 */
#include "base/ModuleEntry.h"

#include "base/ModulePlaces.h"

#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

#include <dlfcn.h>

namespace dotforge {
namespace {

void* OpenModule(const std::filesystem::path& built, const std::string& what) {
    const std::vector<std::filesystem::path> places = ModulePlaces(built);
    // Stops short of the last place, which is tried after the loop; with one place the body never
    // runs.
    for (std::size_t i = 0; i + 1 < places.size(); ++i)
        if (std::filesystem::exists(places[i]))
            if (void* module = dlopen(places[i].c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
    // The built one is tried whatever, so that dlerror() tells why it failed.
    if (void* module = dlopen(places.back().c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
    throw std::runtime_error("the " + what + " cannot be loaded: " + dlerror());
}

} // namespace

void* ModuleEntry(const std::filesystem::path& built, const char* symbol, const std::string& what) {
    static std::mutex guard;
    static std::map<std::string, void*> entries;
    // Held during the load as well, so two threads asking for one entry cannot both load it.
    const std::lock_guard lock(guard);
    const std::string key = built.string() + '\n' + symbol;
    if (const auto found = entries.find(key); found != entries.end()) return found->second;
    void* entry = dlsym(OpenModule(built, what), symbol);
    if (entry == nullptr)
        throw std::runtime_error("the " + what + " " + built.string() + " has no entry point");
    // Failures throw before this, so only found entries are remembered.
    entries.emplace(key, entry);
    return entry;
}

} // namespace dotforge
