#pragma once

namespace CLI {
class Validator;
}

namespace dotforge::cli {

// Every option that names a file or folder: the name must not be empty, which would read as "not
// given", nor hold a NUL, which a manifest can carry but the system would cut the name at, so
// that another file than the one checked would be opened or replaced.
CLI::Validator FileName();

} // namespace dotforge::cli
