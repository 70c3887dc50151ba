/*
 * Reads a batch manifest into numbered lines, shares them out among shards and refuses two lines
 * that write the same file. Lines are kept as raw text; only OutputOf parses them, and it passes
 * over bad JSON quietly. The line number from ReadManifest decides the shard and names the line in
 * errors.
 */
#include "Manifest.h"

#include "NumberText.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <fstream>
#include <limits>
#include <map>
#include <stdexcept>

namespace dotforge::cli {
namespace {

bool IsBlank(const std::string& text) {
    return text.find_first_not_of(" \t\r") == std::string::npos;
}

// Gives nothing for text that is no whole number and for one that does not fit an int, so the cast
// cannot change the value.
std::optional<int> WholeNumber(std::string_view text) {
    const std::optional<std::int64_t> value = WholeFromText(text);
    if (!value || *value < std::numeric_limits<int>::min() ||
        *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*value);
}

// Relative names are taken from the working folder, as the render command takes them; the
// comparison has to see through "./a.png" and "sub/../a.png".
std::filesystem::path Normal(const std::string& name) {
    // weakly_canonical also follows links and accepts a path whose end does not exist yet, as an
    // output's may not. If it fails, the name is tidied as text alone.
    std::error_code error;
    std::filesystem::path path = std::filesystem::weakly_canonical(name, error);
    return error ? std::filesystem::absolute(name).lexically_normal() : path;
}

} // namespace

std::vector<TManifestLine> ReadManifest(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read the manifest " + path.string());
    std::vector<TManifestLine> lines;
    std::string text;
    // Blank lines are dropped but still counted, so number is the line's place in the file, from
    // 1.
    for (int number = 1; std::getline(in, text); ++number)
        if (!IsBlank(text)) lines.push_back({number, text});
    // getline ends the loop at the end of the file and on a read error alike; bad() tells the
    // error, which would otherwise pass for a shorter manifest.
    if (in.bad()) throw std::runtime_error("cannot read the manifest " + path.string());
    return lines;
}

TShard ParseShard(const std::string& text) {
    const std::size_t slash = text.find('/');
    const std::optional<int> index = slash == std::string::npos
                                         ? std::nullopt
                                         : WholeNumber(std::string_view(text).substr(0, slash));
    const std::optional<int> count = slash == std::string::npos
                                         ? std::nullopt
                                         : WholeNumber(std::string_view(text).substr(slash + 1));
    if (!index || !count)
        throw CLI::ValidationError("--shard", "'" + text + "' is not I/N (for example 0/4)");
    if (*count < 1) throw CLI::ValidationError("--shard", "N must be at least 1");
    // With N known to be at least 1, this leaves 0 to N-1, the remainders InShard can meet.
    if (*index < 0 || *index >= *count)
        throw CLI::ValidationError("--shard", "I must be between 0 and N-1");
    return {*index, *count};
}

bool InShard(const TManifestLine& line, const TShard& shard) {
    return line.number % shard.count == shard.index;
}

std::optional<std::string> OutputOf(const TManifestLine& line) {
    // With false as the last argument, bad JSON gives a discarded value instead of an exception,
    // and that is not an object.
    const nlohmann::json job = nlohmann::json::parse(line.text, nullptr, false);
    if (!job.is_object()) return std::nullopt;
    const auto output = job.find("output");
    if (output == job.end() || !output->is_string()) return std::nullopt;
    return output->get<std::string>();
}

void RefuseSharedOutputs(const std::vector<TManifestLine>& lines) {
    std::map<std::filesystem::path, int> writers;
    for (const TManifestLine& line : lines) {
        const std::optional<std::string> output = OutputOf(line);
        if (!output || output->empty()) continue;
        // emplace leaves an existing entry alone, so first->second is still the earlier line when
        // the path comes up again.
        const auto [first, added] = writers.emplace(Normal(*output), line.number);
        if (!added)
            throw std::runtime_error("lines " + std::to_string(first->second) + " and " +
                                     std::to_string(line.number) + " both write " + *output);
    }
}

} // namespace dotforge::cli
