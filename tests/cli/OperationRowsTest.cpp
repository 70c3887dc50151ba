// The command line is made from the operations' rows: an option added by hand, or a row the
// command forgot, shows here before a user or the manual page meets it.

#include "CommandLine.h"
#include "RowOptions.h"

#include "operations/Operations.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace dotforge::cli {
namespace {

// The option as the command offers it: its own, or one the program takes for every command.
const CLI::Option* Offered(const TCommandLine& line, const CLI::App& command,
                           const std::string& name) {
    for (const CLI::App* app : {&command, &line.app})
        for (const CLI::Option* option : app->get_options())
            if (option->check_lname(name) || option->get_name() == name) return option;
    return nullptr;
}

TEST(OperationRows, EveryCommandOffersItsRowsAsWritten) {
    const TCommandLine line;
    for (const ops::TOperation& operation : ops::Operations()) {
        const CLI::App* command = line.app.get_subcommand(operation.name);
        ASSERT_NE(command, nullptr) << operation.name;
        for (const ops::TOption& row : operation.options) {
            if (!row.Offered(ops::kCommandLine)) continue;
            const CLI::Option* option = Offered(line, *command, row.name);
            ASSERT_NE(option, nullptr) << operation.name << " lacks --" << row.name;
            EXPECT_EQ(option->get_description(), RowHelp(row)) << operation.name << " " << row.name;
            if (!row.valueName.empty()) {
                EXPECT_EQ(option->get_type_name(), row.valueName)
                    << operation.name << " " << row.name;
            }
        }
    }
}

TEST(OperationRows, EveryOptionOfACommandHasARow) {
    const TCommandLine line;
    for (const ops::TOperation& operation : ops::Operations()) {
        const CLI::App* command = line.app.get_subcommand(operation.name);
        ASSERT_NE(command, nullptr) << operation.name;
        for (const CLI::Option* option : command->get_options()) {
            if (option == command->get_help_ptr()) continue;
            const std::string name =
                option->get_lnames().empty() ? option->get_name() : option->get_lnames().front();
            EXPECT_NE(operation.Find(name), nullptr)
                << operation.name << " offers --" << name << " without a row";
        }
    }
}

} // namespace
} // namespace dotforge::cli
