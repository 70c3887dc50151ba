// A page's settings object to settings, as Python's keywords are read (python/RunKeywords.cpp):
// the same names, the same checks, the engine's writers left to clamp.

#include "WebKeywords.h"

#include "pixelbuffer/ThreadCount.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dotforge::web {
namespace {

using emscripten::val;

std::string KeywordName(std::string key) {
    std::replace(key.begin(), key.end(), '-', '_');
    return key;
}

// How a value reads in a message: as JSON would write it, or its type where JSON cannot.
std::string Shown(const val& value) {
    const val text = val::global("JSON").call<val>("stringify", value);
    if (text.isString()) return text.as<std::string>();
    return value.typeOf().as<std::string>();
}

[[noreturn]] void Refuse(const char* error, const std::string& name, const val& value,
                         const std::string& why) {
    throw EPageError(error, name + ": " + Shown(value) + " " + why);
}

double WholeNumber(const std::string& name, const val& value, double low, double high) {
    if (!value.isNumber() || !val::global("Number").call<bool>("isInteger", value))
        Refuse("TypeError", name, value, "is not a whole number");
    const double number = value.as<double>();
    if (number < low || number > high)
        Refuse("RangeError", name, value,
               "is out of range (" + std::to_string(static_cast<long long>(low)) + " to " +
                   std::to_string(static_cast<long long>(high)) + ")");
    return number;
}

double Distance(const std::string& name, const val& value) {
    if (!value.isNumber()) Refuse("TypeError", name, value, "is not a number of inches");
    const double inches = value.as<double>();
    if (!std::isfinite(inches))
        Refuse("RangeError", name, value, "is not a finite number of inches");
    return inches;
}

bool Flag(const std::string& name, const val& value) {
    if (!value.isTrue() && !value.isFalse())
        Refuse("TypeError", name, value, "is not true or false");
    return value.isTrue();
}

std::string Text(const std::string& name, const val& value, const std::string& choices) {
    if (!value.isString()) Refuse("TypeError", name, value, "is not one of " + choices);
    return value.as<std::string>();
}

std::string ChoiceNames(const TSettingRule& rule) {
    std::string names;
    for (const TSettingChoice& choice : rule.choices)
        names += (names.empty() ? "" : ", ") + ("'" + choice.name + "'");
    return names;
}

void StoreSetting(const TSettingRule& rule, const std::string& name, const val& value,
                  TSettingValues& settings) {
    constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
    constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
    switch (rule.type) {
    case TSettingType::Choice: {
        const std::string names = ChoiceNames(rule);
        const std::string text = Text(name, value, names);
        for (const TSettingChoice& choice : rule.choices)
            if (choice.name == text) {
                rule.storeChoice(settings, choice.ordinal);
                return;
            }
        Refuse("RangeError", name, value, "is not one of " + names);
    }
    case TSettingType::Whole:
        settings.*rule.whole =
            static_cast<std::int32_t>(WholeNumber(name, value, kLowest, kHighest));
        return;
    case TSettingType::Distance:
        settings.*rule.distance = Distance(name, value);
        return;
    case TSettingType::Flag:
        // As on the command line, leaving a flag off and giving false are the same.
        if (Flag(name, value)) settings.*rule.flag = true;
        return;
    }
}

std::string PaperNames() {
    std::string names;
    for (const TPaperSize& paper : PaperSizes())
        names += (names.empty() ? "" : ", ") + ("'" + paper.name + "'");
    return names;
}

std::optional<TGuidesPlace> Guides(const val& value) {
    if (value.isTrue()) return TGuidesPlace::Top;
    if (value.isFalse()) return std::nullopt;
    const std::string place = Text("guides", value, "true, false, 'top' or 'bottom'");
    if (place == "top") return TGuidesPlace::Top;
    if (place == "bottom") return TGuidesPlace::Bottom;
    Refuse("RangeError", "guides", value, "is not one of true, false, 'top' or 'bottom'");
}

// The settings that are not the engine's; false when the name is none of them.
bool StoreRunSetting(const std::string& name, const val& value, TPageSettings& run) {
    if (name == "paper") {
        const std::string text = Text(name, value, PaperNames());
        run.settings.Paper = PaperNamed(text);
        if (!run.settings.Paper)
            Refuse("RangeError", name, value,
                   "is not one of " + PaperNames() + " (add ':landscape' to turn it)");
        run.print.paperName = text;
    } else if (name == "seed") {
        run.seed = static_cast<std::uint32_t>(
            WholeNumber(name, value, 0, std::numeric_limits<std::uint32_t>::max()));
    } else if (name == "guides") {
        run.print.guides = Guides(value);
    } else if (name == "fit") {
        run.print.fit = Flag(name, value);
    } else if (name == "scale_texture") {
        run.print.scaleTexture = Flag(name, value);
    } else if (name == "threads") {
        run.threads = static_cast<std::int32_t>(WholeNumber(name, value, 0, kMaxThreads));
    } else {
        return false;
    }
    return true;
}

const TSettingRule* RuleNamed(const std::string& name) {
    for (const TSettingRule& rule : SettingRules())
        if (KeywordName(rule.key) == name) return &rule;
    return nullptr;
}

bool RunSettingNamed(const std::string& name) {
    for (const char* known : {"paper", "seed", "guides", "fit", "scale_texture", "threads"})
        if (name == known) return true;
    return false;
}

} // namespace

TPageSettings ReadPageSettings(const val& object, const char* function,
                               std::initializer_list<const char*> refused) {
    TPageSettings run;
    if (object.isUndefined() || object.isNull()) return run;
    if (object.typeOf().as<std::string>() != "object")
        throw EPageError("TypeError", std::string(function) + "(): the settings are not an object");
    const val names = val::global("Object").call<val>("keys", object);
    const int count = names["length"].as<int>();
    for (int i = 0; i < count; ++i) {
        const std::string name = names[i].as<std::string>();
        const val value = object[name];
        const bool taken = std::none_of(refused.begin(), refused.end(),
                                        [&name](const char* r) { return name == r; });
        const TSettingRule* rule = RuleNamed(name);
        if (!taken || (rule == nullptr && !RunSettingNamed(name)))
            throw EPageError("TypeError",
                             std::string(function) + "() got an unexpected setting '" + name + "'");
        if (value.isNull() || value.isUndefined()) continue;
        if (rule != nullptr)
            StoreSetting(*rule, name, value, run.settings);
        else
            StoreRunSetting(name, value, run);
    }
    return run;
}

} // namespace dotforge::web
