#include "FileNames.h"

#include <CLI/CLI.hpp>

namespace dotforge::cli {

CLI::Validator FileName() {
    return CLI::Validator(
        [](std::string& name) {
            if (name.empty()) return std::string("the file name is empty");
            if (name.find('\0') != std::string::npos)
                return std::string("the file name holds a NUL character");
            return std::string();
        },
        "");
}

} // namespace dotforge::cli
