// The settings as the engine describes them, as JSON: the module's settings file is made from
// this at build time, so no range, initial value or order is written again in JavaScript.

#include "Bindings.h"

#include "engine/PaperSizes.h"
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
    if (!rule.range) return "null";
    const limits::TWholeRange& range = *rule.range;
    const auto number = [](std::int32_t value) {
        return value == limits::kNoLimit ? std::string("null") : std::to_string(value);
    };
    return "{\"low\": " + std::to_string(range.low) + ", \"high\": " + number(range.high) +
           ", \"belowLow\": " + std::to_string(range.belowLow) +
           ", \"largeHigh\": " + (rule.largeHigh ? number(*rule.largeHigh) : "null") + "}";
}

std::string RuleJson(const TSettingRule& rule) {
    const std::string name = job::KeywordName(rule.key);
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

} // namespace

std::string DescribeSettings() {
    std::string rules;
    for (const TSettingRule& rule : SettingRules())
        rules += (rules.empty() ? "\n    " : ",\n    ") + RuleJson(rule);
    std::string papers;
    for (const TPaperSize& paper : PaperSizes())
        papers += (papers.empty() ? "" : ", ") + Quoted(paper.name);
    return "{\n  \"settings\": [" + rules + "\n  ],\n  \"papers\": [" + papers +
           "],\n  \"runSettings\": [\"paper\", \"fit\", \"scale_texture\", \"seed\", \"guides\", "
           "\"threads\"],\n  \"maxThreads\": " +
           std::to_string(kMaxThreads) + "\n}\n";
}

} // namespace dotforge::web
