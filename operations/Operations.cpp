// Finding operations and options by name, and the words every front end builds from the rows.

#include "operations/Operations.h"

#include "OperationTables.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace dotforge::ops {

// Finds operations and their options by name and turns the rows into words for the front ends. The
// table of operations is built once, on the first call, and later lookups return pointers or
// references into it. Lookups are exact and take the first match, so a name repeated within a
// table would hide the later row.
std::string TOption::Keyword() const {
    std::string keyword = name;
    std::replace(keyword.begin(), keyword.end(), '-', '_');
    return keyword;
}

const TOption* TOperation::Find(std::string_view optionName) const {
    for (const TOption& option : options)
        if (option.name == optionName) return &option;
    return nullptr;
}

// For names the caller expects to exist: a missing one throws, where Find returns null.
const TOption& TOperation::Option(std::string_view optionName) const {
    if (const TOption* option = Find(optionName)) return *option;
    throw std::logic_error(name + " has no option " + std::string(optionName));
}

const std::vector<TOperation>& Operations() {
    static const std::vector<TOperation> operations = [] {
        std::vector<TOperation> made{RenderOperation(), GeometryOperation(), DepthOperation(),
                                     RevealOperation()};
#ifdef DOTFORGE_OPERATIONS_ANIMATE
        // Without this macro the table has no animate row, and asking Operation for it throws.
        made.push_back(AnimateOperation());
#endif
        return made;
    }();
    return operations;
}

const TOperation& Operation(std::string_view name) {
    for (const TOperation& operation : Operations())
        if (operation.name == name) return operation;
    throw std::logic_error("no operation " + std::string(name));
}

std::string Spelled(const std::string& help, TSpellingStyle style) {
    if (style == TSpellingStyle::CommandLine) return help;
    // "--scale-texture" becomes "scale_texture": the dashes before a name go, those inside it
    // become underscores.
    const auto lower = [&help](std::size_t at) {
        return at < help.size() && std::islower(static_cast<unsigned char>(help[at]));
    };
    // A dash counts only before a lowercase letter, so a dash that ends a word stays punctuation.
    const auto partOfName = [&](std::size_t at) {
        return lower(at) ||
               (at < help.size() && std::isdigit(static_cast<unsigned char>(help[at]))) ||
               (at < help.size() && help[at] == '-' && lower(at + 1));
    };
    std::string out;
    std::size_t i = 0;
    while (i < help.size()) {
        // Short options such as "-d" and a bare "--" are copied unchanged. "--guides=bottom"
        // becomes "guides=bottom": the name ends at the equals sign, and the rest is copied as
        // ordinary text.
        if (help.compare(i, 2, "--") != 0 || !lower(i + 2)) {
            out += help[i++];
            continue;
        }
        for (i += 2; partOfName(i); ++i)
            out += help[i] == '-' ? '_' : help[i];
    }
    return out;
}

std::string NumberWords(double value) {
    std::ostringstream out;
    // Whole values go through an integer because the stream would write 1000000 as "1e+06". The
    // bound keeps the cast within range and sends infinity to the other branch.
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        out << static_cast<long long>(value);
    else
        out << value;
    return out.str();
}

// An excluded lower end needs words: 0 to 10 reads "above 0 up to 10", or "0..10" when 0 is
// allowed.
std::string RangeWords(const TOptionRange& range) {
    if (!range.lowIncluded)
        return "above " + NumberWords(range.low) + " up to " + NumberWords(range.high);
    return NumberWords(range.low) + ".." + NumberWords(range.high);
}

} // namespace dotforge::ops
