#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dotforge::cli {

// One line of a JSON Lines manifest, kept as text: a line that is not JSON fails as its job runs,
// so that the other jobs still run.
struct TManifestLine {
    int number = 0; // counted from 1, as an editor shows it
    std::string text;
};

// The non-blank lines of the manifest; throws std::runtime_error when it cannot be read.
std::vector<TManifestLine> ReadManifest(const std::filesystem::path& path);

// Which of N machines runs a line: the one whose index is the line number modulo N.
struct TShard {
    int index = 0;
    int count = 1;
};
TShard ParseShard(const std::string& text); // "I/N"; throws CLI::ValidationError
bool InShard(const TManifestLine& line, const TShard& shard);

// The "output" a line names, when the line is a JSON object with a string there.
std::optional<std::string> OutputOf(const TManifestLine& line);

// Throws std::runtime_error naming both lines when two lines write the same file. All lines are
// compared, not just one shard's, so that every machine refuses the same manifest.
void RefuseSharedOutputs(const std::vector<TManifestLine>& lines);

} // namespace dotforge::cli
