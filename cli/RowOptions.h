#pragma once

// Command-line options made from the operations' rows: the name, the help, the value's name and
// the range come from the row; the command says only where a value goes.

#include "operations/Operations.h"

#include <cstdint>
#include <functional>
#include <string>

namespace CLI {
class App;
class Option;
} // namespace CLI

namespace dotforge::cli {

// "-o,--output", as CLI11 takes an option's names.
std::string OptionNames(const ops::TOption& row);
// The row's help as the command line words it, wrapped.
std::string RowHelp(const ops::TOption& row);

// A number within the row's range, refused with the option's name otherwise.
CLI::Option* AddWholeRow(CLI::App& app, const ops::TOption& row,
                         std::function<void(std::int64_t)> store);
CLI::Option* AddRealRow(CLI::App& app, const ops::TOption& row, std::function<void(double)> store);
// One of the row's choices, by its place in the list.
CLI::Option* AddChoiceRow(CLI::App& app, const ops::TOption& row,
                          std::function<void(std::size_t)> store);
CLI::Option* AddFlagRow(CLI::App& app, const ops::TOption& row, bool& given);
// Text and file names, taken as they are; the command adds its own checks.
CLI::Option* AddTextRow(CLI::App& app, const ops::TOption& row, std::string& target);
CLI::Option* AddTextRow(CLI::App& app, const ops::TOption& row,
                        std::function<void(const std::string&)> store);

// The operation's row of this name.
const ops::TOption& Row(const char* operation, const char* option);

} // namespace dotforge::cli
