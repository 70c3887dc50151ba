// One reader of keywords for the front ends that take them, so that Python and a web page accept
// the same names and values and refuse the same mistakes for the same reasons.

#include "job/KeywordReader.h"

#include "operations/Operations.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dotforge::job {
namespace {

// Reads a whole number between low and high, both included; without them the limits are those of
// T. The limits must fit in a long long, as they do for the 32-bit types used here.
template <class T>
T Whole(const std::string& name, const TKeywordValue& value, T low = std::numeric_limits<T>::min(),
        T high = std::numeric_limits<T>::max()) {
    const TWholeValue number = value.Whole();
    if (!number.whole) value.Refuse(TKeywordFault::WrongType, name, "is not a whole number");
    // The comparison is made in long long, before the cast. For an unsigned 32-bit T, -1 is thus
    // below 0 and refused, where a cast first would turn it into 4294967295. A number marked
    // tooLarge is refused whatever its value field holds.
    if (number.tooLarge || number.value < static_cast<long long>(low) ||
        number.value > static_cast<long long>(high))
        value.Refuse(TKeywordFault::OutOfRange, name,
                     "is out of range (" + std::to_string(low) + " to " + std::to_string(high) +
                         ")");
    return static_cast<T>(number.value);
}

// A NaN or an infinity counts as a number of the right type but is out of range. No other limit on
// distances is applied here.
double Distance(const std::string& name, const TKeywordValue& value) {
    const std::optional<double> inches = value.Number();
    if (!inches) value.Refuse(TKeywordFault::WrongType, name, "is not a number of inches");
    if (!std::isfinite(*inches))
        value.Refuse(TKeywordFault::OutOfRange, name, "is not a finite number of inches");
    return *inches;
}

// The words serve only the message, so that each front end can name true and false as its users
// write them.
bool Flag(const std::string& name, const TKeywordValue& value, const TFlagWords& words) {
    const std::optional<bool> flag = value.Flag();
    if (!flag)
        value.Refuse(TKeywordFault::WrongType, name,
                     std::string("is not ") + words.yes + " or " + words.no);
    return *flag;
}

// The choices are only for the message; whether the text is one of them is for the caller to
// check. As in the other readers here, the code after Refuse relies on it not returning: the
// optional is dereferenced next.
std::string Text(const std::string& name, const TKeywordValue& value, const std::string& choices) {
    std::optional<std::string> text = value.Text();
    if (!text) value.Refuse(TKeywordFault::WrongType, name, "is not one of " + choices);
    return std::move(*text);
}

// The rule's type decides which of its members is used: storeChoice, whole, distance or flag. The
// last three are pointers to members of the settings, so each must be set for a rule of its type.
void StoreSetting(const TSettingRule& rule, const std::string& name, const TKeywordValue& value,
                  const TFlagWords& words, TSettingValues& settings) {
    switch (rule.type) {
    case TSettingType::Choice: {
        const std::string names = ChoiceNames(rule);
        const std::string text = Text(name, value, names);
        // Names are compared exactly, including case, and the ordinal of the match is stored.
        for (const TSettingChoice& choice : rule.choices)
            if (choice.name == text) {
                rule.storeChoice(settings, choice.ordinal);
                return;
            }
        // Refuse must leave by throwing; otherwise control would run on into the next case and
        // read the text as a whole number.
        value.Refuse(TKeywordFault::OutOfRange, name, "is not one of " + names);
    }
    case TSettingType::Whole:
        // Only the range of a 32-bit integer is checked at this point, not a narrower range for
        // the setting.
        settings.*rule.whole = Whole<std::int32_t>(name, value);
        return;
    case TSettingType::Distance:
        settings.*rule.distance = Distance(name, value);
        return;
    // False is still read, so a value of the wrong type is refused, but it stores nothing: a flag
    // that is already set stays set.
    case TSettingType::Flag:
        // As on the command line, leaving a flag off and giving false are the same.
        if (Flag(name, value, words)) settings.*rule.flag = true;
        return;
    }
}

// A choice that may also be given as a flag: true takes the row's bare choice, false none.
std::optional<std::size_t> FlagOrChoice(const ops::TOption& row, const TKeywordValue& value,
                                        const TFlagWords& words) {
    // Builds the tail of the message with a leading comma, since the two flag words come before
    // it. Choices a, b and c give ", 'a', 'b' or 'c'"; a single choice gets just the comma.
    std::string names;
    for (std::size_t i = 0; i < row.choices.size(); ++i)
        names += (i == 0                        ? ", '"
                  : i + 1 == row.choices.size() ? " or '"
                                                : ", '") +
                 row.choices[i] + "'";
    const std::string choices = std::string(words.yes) + ", " + words.no + names;
    std::string text;
    // The flag is tried first. False ends the search with no choice, while true is replaced by
    // bareChoice and looked up like any given text, so bareChoice has to be among the row's
    // choices.
    if (const std::optional<bool> flag = value.Flag()) {
        if (!*flag) return std::nullopt;
        text = row.bareChoice;
    } else {
        text = Text(row.Keyword(), value, choices);
    }
    // The result is the position in the row's list, so the caller depends on the order of the
    // choices there.
    for (std::size_t i = 0; i < row.choices.size(); ++i)
        if (row.choices[i] == text) return i;
    value.Refuse(TKeywordFault::OutOfRange, row.Keyword(), "is not one of " + choices);
}

// The row must have a range, and both its ends must fit in T, because they are cast before Whole
// compares against them.
template <class T>
T WholeInRange(const ops::TOption& row, const TKeywordValue& value) {
    return Whole<T>(row.Keyword(), value, static_cast<T>(row.range->low),
                    static_cast<T>(row.range->high));
}

// The setting takes the paper that was looked up, while print keeps the text as given, including a
// ':landscape' ending. The name is stored only once the lookup has succeeded.
void StorePaper(const ops::TOption& row, const TKeywordValue& value, TKeywordSettings& run) {
    const std::string text = Text(row.Keyword(), value, PaperNames());
    run.settings.Paper = PaperNamed(text);
    if (!run.settings.Paper)
        value.Refuse(TKeywordFault::OutOfRange, row.Keyword(),
                     "is not one of " + PaperNames() + " (add ':landscape' to turn it)");
    run.print.paperName = text;
}

// Where each of render's own keywords goes; its row gives its name, type and range.
struct TRunKeyword {
    // The option's name in the render operation, used to find its row. It may differ from the
    // keyword: "scale-texture" has a hyphen.
    const char* option;
    void (*store)(const ops::TOption& row, const TKeywordValue& value, const TFlagWords& words,
                  TKeywordSettings& run);
};

// The lambdas capture nothing, so they convert to the plain function pointers of the table. Every
// option named here must exist in the render operation, since the rows are looked up by it.
constexpr TRunKeyword kRunKeywords[] = {
    {"paper", [](const ops::TOption& row, const TKeywordValue& value, const TFlagWords&,
                 TKeywordSettings& run) { StorePaper(row, value, run); }},
    {"seed", [](const ops::TOption& row, const TKeywordValue& value, const TFlagWords&,
                TKeywordSettings& run) { run.seed = WholeInRange<std::uint32_t>(row, value); }},
    {"guides",
     [](const ops::TOption& row, const TKeywordValue& value, const TFlagWords& words,
        TKeywordSettings& run) {
         // No choice clears the guides, position 0 means the top and any other the bottom.
         // Reordering the choices in the option's row would therefore swap the meaning.
         const std::optional<std::size_t> place = FlagOrChoice(row, value, words);
         run.print.guides = !place        ? std::nullopt
                            : *place == 0 ? std::optional(TGuidesPlace::Top)
                                          : std::optional(TGuidesPlace::Bottom);
     }},
    {"fit", [](const ops::TOption& row, const TKeywordValue& value, const TFlagWords& words,
               TKeywordSettings& run) { run.print.fit = Flag(row.Keyword(), value, words); }},
    {"scale-texture",
     [](const ops::TOption& row, const TKeywordValue& value, const TFlagWords& words,
        TKeywordSettings& run) { run.print.scaleTexture = Flag(row.Keyword(), value, words); }},
    {"threads",
     [](const ops::TOption& row, const TKeywordValue& value, const TFlagWords&,
        TKeywordSettings& run) { run.threads = WholeInRange<std::int32_t>(row, value); }},
};

// Both pointers are null when no keyword matches, and both are set when one does.
struct TFoundKeyword {
    const ops::TOption* row = nullptr;
    const TRunKeyword* keyword = nullptr;
};

// The comparison uses the row's Keyword(), not the option name in the table. The result points
// into the operation's own rows, so these have to outlive it.
TFoundKeyword RunKeywordNamed(const std::string& name) {
    for (const TRunKeyword& keyword : kRunKeywords) {
        const ops::TOption& row = ops::Operation("render").Option(keyword.option);
        if (row.Keyword() == name) return {&row, &keyword};
    }
    return {};
}

const TSettingRule* RuleNamed(const std::string& name) {
    for (const TSettingRule& rule : SettingRules())
        if (KeywordName(rule.key) == name) return &rule;
    return nullptr;
}

} // namespace

// Gives the rows in the order of kRunKeywords, the same table ReadKeyword searches, so a keyword
// added there shows up in both.
std::vector<const ops::TOption*> RunKeywordRows() {
    std::vector<const ops::TOption*> rows;
    for (const TRunKeyword& keyword : kRunKeywords)
        rows.push_back(&ops::Operation("render").Option(keyword.option));
    return rows;
}

// Returns false only for an unknown name, leaving it to the caller to report. A known keyword with
// an unusable value goes through Refuse instead.
bool ReadKeyword(const std::string& name, const TKeywordValue& value, const TFlagWords& words,
                 TKeywordSettings& run) {
    const TSettingRule* rule = RuleNamed(name);
    // Settings come first: if a setting and a run keyword shared a name, the setting would take
    // the value.
    const TFoundKeyword keyword = rule == nullptr ? RunKeywordNamed(name) : TFoundKeyword{};
    if (rule == nullptr && keyword.keyword == nullptr) return false;
    // An absent value leaves the current one in place. This comes after the name check, so a
    // misspelt keyword is still reported as unknown when its value is absent.
    if (value.Absent()) return true;
    if (rule != nullptr)
        StoreSetting(*rule, name, value, words, run.settings);
    else
        keyword.keyword->store(*keyword.row, value, words, run);
    return true;
}

// Works on its own copy of the key. Keywords cannot hold hyphens in Python, so "scale-texture"
// becomes "scale_texture".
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

// Copies the run's settings, so the same run can serve several requests, and moves the pictures
// in. A depth picture that is not given leaves the request's default.
TKeywordRequest RequestFor(const TKeywordSettings& run, std::optional<TPicture> depth,
                           std::optional<TPicture> texture) {
    TKeywordRequest made;
    TRenderRequest& request = made.request;
    if (depth) request.depth.picture = std::move(*depth);
    // UsageProblem has to know whether a texture was passed at all, so this is noted before the
    // picture is moved out.
    const bool textureGiven = texture.has_value();
    if (texture) request.texture = std::move(*texture);
    request.settings = run.settings;
    request.print = run.print;
    request.seed = run.seed;
    request.threads = run.threads;
    request.spelling = &KeywordSpelling();
    // Runs once settings and print choices are in place, since it judges them together. Its result
    // is returned beside the request, which is filled in either way, so the caller must look at
    // usage before running it.
    made.usage = UsageProblem(request.settings, request.print, textureGiven);
    return made;
}

} // namespace dotforge::job
