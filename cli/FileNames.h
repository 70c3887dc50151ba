#pragma once

#include <string>
#include <vector>

namespace CLI {
class Validator;
}

namespace dotforge::cli {

// What an option's file holds, so that the shell completions offer the files it takes.
enum class TFileKind { Picture, Model, Animation, AnimationFrames, Manifest, Plot, Folder };

// Every option that names a file or folder: the name must not be empty, which would read as "not
// given", nor hold a NUL, which a manifest can carry but the system would cut the name at, so
// that another file than the one checked would be opened or replaced. The validator's name is
// FileKindName(kind).
CLI::Validator FileName(TFileKind kind);

inline constexpr TFileKind kFileKinds[] = {
    TFileKind::Picture,  TFileKind::Model, TFileKind::Animation, TFileKind::AnimationFrames,
    TFileKind::Manifest, TFileKind::Plot,  TFileKind::Folder};

// "picture", "model", ...
std::string FileKindName(TFileKind kind);

// The extensions (lower case, no dot) the kind's files are known by, from the tables of the layer
// that reads or writes them; empty for a folder.
std::vector<std::string> FileKindExtensions(TFileKind kind);

} // namespace dotforge::cli
