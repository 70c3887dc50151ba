// The settings as the engine describes them, as JSON: the module's settings file is made from
// this at build time, so no range, initial value or order is written again in JavaScript.

#include "Bindings.h"

#include "engine/Kinds.h"
#include "engine/PaperSizes.h"
#include "operations/Operations.h"
#include "pixelbuffer/ThreadCount.h"

#include <cstdio>

namespace dotforge::web {
namespace {

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", c);
            out += code;
        } else {
            out += c;
        }
    }
    return out + '"';
}

// The type words are part of the JSON the page reads, so changing one changes what the page must
// look for.
const char* TypeName(TSettingType type) {
    switch (type) {
    case TSettingType::Choice:
        return "choice";
    case TSettingType::Whole:
        return "whole";
    case TSettingType::Distance:
        return "distance";
    case TSettingType::Flag:
        return "flag";
    }
    return "";
}

// The numbers of a whole setting's range, so that the page can say them in its own language; a
// range without an upper end has a null high.
std::string RangeJson(const TSettingRule& rule) {
    // The bare word null, not a quoted string, so a rule without a range differs from one whose
    // range has an open end.
    if (!rule.range) return "null";
    const limits::TWholeRange& range = *rule.range;
    // Used for the two upper ends only; low and belowLow are written as plain numbers whatever
    // they hold.
    const auto number = [](std::int32_t value) {
        return value == limits::kNoLimit ? std::string("null") : std::to_string(value);
    };
    // largeHigh comes out as null in two cases: when the rule has none, and when it holds
    // kNoLimit.
    return "{\"low\": " + std::to_string(range.low) + ", \"high\": " + number(range.high) +
           ", \"belowLow\": " + std::to_string(range.belowLow) +
           ", \"largeHigh\": " + (rule.largeHigh ? number(*rule.largeHigh) : "null") + "}";
}

// One setting as a JSON object. The key goes in twice: as job::KeywordName turns it under "name",
// and as the rule holds it under "key". The initial value is a string for every type, whole
// numbers and flags included.
std::string RuleJson(const TSettingRule& rule) {
    const std::string name = job::KeywordName(rule.key);
    // A comma goes before each choice but the first. The test on the list so far holds even for an
    // empty name, since Quoted adds at least its two quotes. No choices leave an empty array.
    std::string choices;
    for (const TSettingChoice& choice : rule.choices)
        choices += (choices.empty() ? "" : ", ") + Quoted(choice.name);
    return "{\"name\": " + Quoted(name) + ", \"key\": " + Quoted(rule.key) +
           ", \"property\": " + Quoted(rule.property) +
           ", \"type\": " + Quoted(TypeName(rule.type)) + ", \"unit\": " + Quoted(rule.unit) +
           ", \"choices\": [" + choices + "], \"initial\": " + Quoted(rule.initial) +
           ", \"range\": " + RangeJson(rule) + ", \"description\": " + Quoted(rule.description) +
           "}";
}

const char* TypeName(ops::TOptionType type) {
    switch (type) {
    case ops::TOptionType::Flag:
        return "flag";
    case ops::TOptionType::Whole:
        return "whole";
    case ops::TOptionType::Real:
        return "real";
    case ops::TOptionType::Choice:
        return "choice";
    // A path is described as plain text; both cases leave the switch for the return below it.
    case ops::TOptionType::Text:
    case ops::TOptionType::Path:
        break;
    }
    return "text";
}

// The bounds go in unquoted, so NumberWords must give text that JSON reads as a number. Only the
// low end says whether it belongs to the range.
std::string OptionRangeJson(const ops::TOption& row) {
    if (!row.range) return "null";
    return "{\"low\": " + ops::NumberWords(row.range->low) +
           ", \"high\": " + ops::NumberWords(row.range->high) +
           ", \"lowIncluded\": " + (row.range->lowIncluded ? "true" : "false") + "}";
}

// An operation's option as the page reads it: its keyword, type, range, default and help.
std::string OptionJson(const ops::TOption& row) {
    std::string choices;
    for (const std::string& choice : row.choices)
        choices += (choices.empty() ? "" : ", ") + Quoted(choice);
    return "{\"name\": " + Quoted(row.Keyword()) + ", \"type\": " + Quoted(TypeName(row.type)) +
           ", \"unit\": " + Quoted(row.unit) + ", \"choices\": [" + choices +
           "], \"bareChoice\": " + Quoted(row.bareChoice) +
           ", \"initial\": " + Quoted(row.initial) + ", \"range\": " + OptionRangeJson(row) +
           ", \"description\": " + Quoted(ops::Spelled(row.help, ops::TSpellingStyle::Keyword)) +
           ", \"spanishLabel\": " + Quoted(row.spanishLabel) + "}";
}

// Takes pointers so that rows gathered from different places share one writer. Each is
// dereferenced unchecked, so none may be null.
std::string OptionsJson(const std::vector<const ops::TOption*>& rows) {
    std::string json;
    for (const ops::TOption* row : rows)
        json += (json.empty() ? "\n    " : ",\n    ") + OptionJson(*row);
    return "[" + json + "\n  ]";
}

// The scene's options the page offers for a model or a text.
std::vector<const ops::TOption*> SceneRows() {
    std::vector<const ops::TOption*> rows;
    // The order of these names is the order of sceneOptions in the JSON. Only addresses of the
    // operation's own rows are kept, so those rows must outlive the returned list.
    for (const char* name :
         {"up", "yaw", "pitch", "roll", "fov", "supersample", "fill", "base", "font", "profile"})
        rows.push_back(&ops::Operation("render").Option(name));
    return rows;
}

// The kinds with their captions and what each needs, as the kind rows word them.
std::string KindsJson() {
    // The std::string around the first piece is needed: without it two character pointers would be
    // added, which does not compile.
    std::string json;
    for (const TKindRule* kind : KindsInWindowOrder())
        json += (json.empty() ? "\n    " : ",\n    ") + std::string("{\"name\": ") +
                Quoted(kind->name) + ", \"caption\": " + Quoted(kind->caption) +
                ", \"spanishCaption\": " + Quoted(kind->windowName) +
                ", \"needs\": " + Quoted(KindNeeds(*kind)) + "}";
    return "[" + json + "\n  ]";
}

} // namespace

std::string DescribeSettings() {
    std::string rules;
    for (const TSettingRule& rule : SettingRules())
        rules += (rules.empty() ? "\n    " : ",\n    ") + RuleJson(rule);
    std::string papers;
    for (const TPaperSize& paper : PaperSizes())
        papers += (papers.empty() ? "" : ", ") + Quoted(paper.name);
    // The names alone, from the same rows that runOptions describes in full below, so the two
    // lists agree in content and order.
    std::string runNames;
    for (const ops::TOption* row : job::RunKeywordRows())
        runNames += (runNames.empty() ? "" : ", ") + Quoted(row->Keyword());
    return "{\n  \"settings\": [" + rules + "\n  ],\n  \"papers\": [" + papers +
           "],\n  \"runSettings\": [" + runNames +
           "],\n  \"maxThreads\": " + std::to_string(kMaxThreads) +
           ",\n  \"runOptions\": " + OptionsJson(job::RunKeywordRows()) +
           ",\n  \"sceneOptions\": " + OptionsJson(SceneRows()) + ",\n  \"kinds\": " + KindsJson() +
           "\n}\n";
}

} // namespace dotforge::web
