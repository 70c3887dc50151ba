// One reader of keywords for the front ends that take them, so that Python and a web page accept
// the same names and values and refuse the same mistakes for the same reasons.

#include "job/KeywordReader.h"

#include "pixelbuffer/ThreadCount.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dotforge::job {
namespace {

template <class T>
T Whole(const std::string& name, const TKeywordValue& value, T low = std::numeric_limits<T>::min(),
        T high = std::numeric_limits<T>::max()) {
    const TWholeValue number = value.Whole();
    if (!number.whole) value.Refuse(TKeywordFault::WrongType, name, "is not a whole number");
    if (number.tooLarge || number.value < static_cast<long long>(low) ||
        number.value > static_cast<long long>(high))
        value.Refuse(TKeywordFault::OutOfRange, name,
                     "is out of range (" + std::to_string(low) + " to " + std::to_string(high) +
                         ")");
    return static_cast<T>(number.value);
}

double Distance(const std::string& name, const TKeywordValue& value) {
    const std::optional<double> inches = value.Number();
    if (!inches) value.Refuse(TKeywordFault::WrongType, name, "is not a number of inches");
    if (!std::isfinite(*inches))
        value.Refuse(TKeywordFault::OutOfRange, name, "is not a finite number of inches");
    return *inches;
}

bool Flag(const std::string& name, const TKeywordValue& value, const TFlagWords& words) {
    const std::optional<bool> flag = value.Flag();
    if (!flag)
        value.Refuse(TKeywordFault::WrongType, name,
                     std::string("is not ") + words.yes + " or " + words.no);
    return *flag;
}

std::string Text(const std::string& name, const TKeywordValue& value, const std::string& choices) {
    std::optional<std::string> text = value.Text();
    if (!text) value.Refuse(TKeywordFault::WrongType, name, "is not one of " + choices);
    return std::move(*text);
}

void StoreSetting(const TSettingRule& rule, const std::string& name, const TKeywordValue& value,
                  const TFlagWords& words, TSettingValues& settings) {
    switch (rule.type) {
    case TSettingType::Choice: {
        const std::string names = ChoiceNames(rule);
        const std::string text = Text(name, value, names);
        for (const TSettingChoice& choice : rule.choices)
            if (choice.name == text) {
                rule.storeChoice(settings, choice.ordinal);
                return;
            }
        value.Refuse(TKeywordFault::OutOfRange, name, "is not one of " + names);
    }
    case TSettingType::Whole:
        settings.*rule.whole = Whole<std::int32_t>(name, value);
        return;
    case TSettingType::Distance:
        settings.*rule.distance = Distance(name, value);
        return;
    case TSettingType::Flag:
        // As on the command line, leaving a flag off and giving false are the same.
        if (Flag(name, value, words)) settings.*rule.flag = true;
        return;
    }
}

std::optional<TGuidesPlace> Guides(const TKeywordValue& value, const TFlagWords& words) {
    if (const std::optional<bool> flag = value.Flag())
        return *flag ? std::optional(TGuidesPlace::Top) : std::nullopt;
    const std::string choices = std::string(words.yes) + ", " + words.no + ", 'top' or 'bottom'";
    const std::string place = Text("guides", value, choices);
    if (place == "top") return TGuidesPlace::Top;
    if (place == "bottom") return TGuidesPlace::Bottom;
    value.Refuse(TKeywordFault::OutOfRange, "guides", "is not one of " + choices);
}

void StorePaper(const TKeywordValue& value, TKeywordSettings& run) {
    const std::string text = Text("paper", value, PaperNames());
    run.settings.Paper = PaperNamed(text);
    if (!run.settings.Paper)
        value.Refuse(TKeywordFault::OutOfRange, "paper",
                     "is not one of " + PaperNames() + " (add ':landscape' to turn it)");
    run.print.paperName = text;
}

// The keywords that are not the engine's settings, each with where its value goes.
struct TRunKeyword {
    const char* name;
    void (*store)(const std::string& name, const TKeywordValue& value, const TFlagWords& words,
                  TKeywordSettings& run);
};

constexpr TRunKeyword kRunKeywords[] = {
    {"paper", [](const std::string&, const TKeywordValue& value, const TFlagWords&,
                 TKeywordSettings& run) { StorePaper(value, run); }},
    {"seed", [](const std::string& name, const TKeywordValue& value, const TFlagWords&,
                TKeywordSettings& run) { run.seed = Whole<std::uint32_t>(name, value); }},
    {"guides", [](const std::string&, const TKeywordValue& value, const TFlagWords& words,
                  TKeywordSettings& run) { run.print.guides = Guides(value, words); }},
    {"fit", [](const std::string& name, const TKeywordValue& value, const TFlagWords& words,
               TKeywordSettings& run) { run.print.fit = Flag(name, value, words); }},
    {"scale_texture",
     [](const std::string& name, const TKeywordValue& value, const TFlagWords& words,
        TKeywordSettings& run) { run.print.scaleTexture = Flag(name, value, words); }},
    {"threads",
     [](const std::string& name, const TKeywordValue& value, const TFlagWords&,
        TKeywordSettings& run) { run.threads = Whole<std::int32_t>(name, value, 0, kMaxThreads); }},
};

const TRunKeyword* RunKeywordNamed(const std::string& name) {
    for (const TRunKeyword& keyword : kRunKeywords)
        if (name == keyword.name) return &keyword;
    return nullptr;
}

const TSettingRule* RuleNamed(const std::string& name) {
    for (const TSettingRule& rule : SettingRules())
        if (KeywordName(rule.key) == name) return &rule;
    return nullptr;
}

} // namespace

bool ReadKeyword(const std::string& name, const TKeywordValue& value, const TFlagWords& words,
                 TKeywordSettings& run) {
    const TSettingRule* rule = RuleNamed(name);
    const TRunKeyword* keyword = rule == nullptr ? RunKeywordNamed(name) : nullptr;
    if (rule == nullptr && keyword == nullptr) return false;
    if (value.Absent()) return true;
    if (rule != nullptr)
        StoreSetting(*rule, name, value, words, run.settings);
    else
        keyword->store(name, value, words, run);
    return true;
}

std::string KeywordName(std::string key) {
    std::replace(key.begin(), key.end(), '-', '_');
    return key;
}

std::string ChoiceNames(const TSettingRule& rule) {
    std::string names;
    for (const TSettingChoice& choice : rule.choices)
        names += (names.empty() ? "" : ", ") + ("'" + choice.name + "'");
    return names;
}

std::string PaperNames() {
    std::string names;
    for (const TPaperSize& paper : PaperSizes())
        names += (names.empty() ? "" : ", ") + ("'" + paper.name + "'");
    return names;
}

TKeywordRequest RequestFor(const TKeywordSettings& run, std::optional<TPicture> depth,
                           std::optional<TPicture> texture) {
    TKeywordRequest made;
    TRenderRequest& request = made.request;
    if (depth) request.depth.picture = std::move(*depth);
    const bool textureGiven = texture.has_value();
    if (texture) request.texture = std::move(*texture);
    request.settings = run.settings;
    request.print = run.print;
    request.seed = run.seed;
    request.threads = run.threads;
    request.spelling = &KeywordSpelling();
    made.usage = UsageProblem(request.settings, request.print, textureGiven);
    return made;
}

} // namespace dotforge::job
