// The operations' rows: what every front end builds from them must be buildable from every row.

#include "operations/Operations.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

namespace dotforge::ops {
namespace {

// Tells whether the whole text is a number inside the option's range. The range must be set,
// because it is dereferenced unchecked; RowFault looks at that first.
bool WithinRange(const TOption& option, const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Refuses a text strtod could read nothing from, such as an empty one, and a number with
    // something after it, such as "5px".
    if (end == text.c_str() || *end != '\0') return false;
    const TOptionRange& range = *option.range;
    // Just the low end can be shut out: with {0, 2, false} the value 2 passes and 0 does not. A
    // NaN fails both comparisons and so is refused.
    return (range.lowIncluded ? value >= range.low : value > range.low) && value <= range.high;
}

bool IsChoice(const TOption& option, const std::string& text) {
    for (const std::string& choice : option.choices)
        if (choice == text) return true;
    return false;
}

// A row a front end cannot offer as written: a number without a range, a choice without choices,
// a default outside what the option accepts.
std::string RowFault(const TOption& option) {
    // The checks run in order and the first fault found is returned; an empty string means the row
    // has none.
    if (option.help.empty()) return "no help";
    switch (option.type) {
    case TOptionType::Whole:
    case TOptionType::Real:
        // The test for a missing range must come first, as the rest of the condition reads through
        // it. Equal ends are allowed and leave a single value.
        if (!option.range || option.range->low > option.range->high) return "no range";
        // An empty initial means the option has no default, so there is nothing to check against
        // the range.
        if (!option.initial.empty() && !WithinRange(option, option.initial))
            return "default outside the range";
        break;
    case TOptionType::Choice:
        if (option.choices.empty()) return "no choices";
        if (!option.initial.empty() && !IsChoice(option, option.initial))
            return "default not a choice";
        if (!option.bareChoice.empty() && !IsChoice(option, option.bareChoice))
            return "bare choice not a choice";
        break;
    default:
        break;
    }
    return "";
}

TEST(Operations, EveryRowCanBeOffered) {
    // With no operations the loops below would pass without checking anything.
    ASSERT_FALSE(Operations().empty());
    for (const TOperation& operation : Operations()) {
        // A new set for each operation: two operations may share an option name, but one may not
        // list it twice.
        std::set<std::string> names;
        EXPECT_FALSE(operation.summary.empty()) << operation.name;
        for (const TOption& option : operation.options) {
            // insert reports false in second when the name was already there.
            EXPECT_TRUE(names.insert(option.name).second)
                << operation.name << " lists --" << option.name << " twice";
            EXPECT_EQ(RowFault(option), "") << operation.name << " --" << option.name;
            EXPECT_NE(option.frontEnds, 0) << operation.name << " --" << option.name;
        }
    }
}

// Find answers a missing option with null, for callers that can do without it. Operation and
// Option throw std::logic_error instead.
TEST(Operations, LookUpRefusesWhatTheTablesLack) {
    EXPECT_EQ(Operation("render").Option("seed").name, "seed");
    EXPECT_EQ(Operation("render").Find("no-such-option"), nullptr);
    EXPECT_THROW(Operation("no-such-operation"), std::logic_error);
    EXPECT_THROW(Operation("render").Option("no-such-option"), std::logic_error);
}

// In keyword style "--" before a lower-case name goes, and dashes inside the name become
// underscores: --scale-texture turns into scale_texture. A single-dash option, a lone "--" and
// "--A" stay as they are, and so does a dash that ends the name, as in "fill-".
TEST(Operations, KeywordsSpellOtherOptionsTheirWay) {
    const struct {
        const char* help;
        const char* keyword;
    } cases[] = {
        {"implies --large; in place of --width and --height",
         "implies large; in place of width and height"},
        {"textured needs --scale-texture", "textured needs scale_texture"},
        {"or below with --guides=bottom", "or below with guides=bottom"},
        {"frame k at --yaw + k x turn", "frame k at yaw + k x turn"},
        {"a -d pattern, a dash -- alone, --A", "a -d pattern, a dash -- alone, --A"},
        {"ends with --fill-", "ends with fill-"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Spelled(c.help, TSpellingStyle::Keyword), c.keyword) << c.help;
        // Help texts are written in the command line's spelling, so that style must give them back
        // unchanged.
        EXPECT_EQ(Spelled(c.help, TSpellingStyle::CommandLine), c.help);
    }
}

// An excluded low end changes the wording from "0..2" to "above 0 up to 2". Large limits are
// written out in digits: 1e6 must read 1000000, without an exponent.
TEST(Operations, RangesInWords) {
    const struct {
        TOptionRange range;
        const char* words;
    } cases[] = {
        {{1, 170}, "1..170"},
        {{0, 2, false}, "above 0 up to 2"},
        {{0.01, 100}, "0.01..100"},
        {{0, 4294967295.0}, "0..4294967295"},
        {{-1e6, 1e6}, "-1000000..1000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RangeWords(c.range), c.words);
}

} // namespace
} // namespace dotforge::ops
