#pragma once

#include "engine/SettingRules.h"
#include "job/RenderJob.h"
#include "operations/Operations.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace dotforge::job {

// What a front end that takes settings by keyword (Python's keywords, a page's settings object)
// passes to a run: the engine's settings under their keyword names, and what a run needs beyond
// them. Values are checked as strictly as the command line checks its options (a whole number
// is an integer, a distance a finite number, a choice one of its names); clamping is left to the
// engine's writers, so that every front end gets the command line's values.
struct TKeywordSettings {
    TSettingValues settings;
    TPrintChoices print; // paper (as given), fit, scale_texture, guides
    std::optional<std::uint32_t> seed;
    std::int32_t threads = 0;
};

// Why a value was refused: a value of the wrong type, or one of the right type out of range.
enum class TKeywordFault : std::uint8_t { WrongType, OutOfRange };

// A whole number as a front end reads it: none when the value is no whole number, too large when
// it is one beyond what a long long holds.
struct TWholeValue {
    bool whole = false;
    bool tooLarge = false;
    long long value = 0;
};

// One keyword's value in the front end's own type, asked only what the reader needs.
class TKeywordValue {
  public:
    virtual ~TKeywordValue() = default;
    virtual bool Absent() const = 0; // None, null, undefined: as if not given
    virtual TWholeValue Whole() const = 0;
    virtual std::optional<double> Number() const = 0;
    virtual std::optional<bool> Flag() const = 0;
    virtual std::optional<std::string> Text() const = 0;

    [[noreturn]] void Refuse(TKeywordFault fault, const std::string& name,
                             const std::string& why) const {
        Raise(fault, name, why);
        throw std::logic_error("a keyword's refusal was not raised");
    }

  private:
    // Raises the front end's own error; `why` follows the value in its message ("is not a whole
    // number"), the front end names the keyword and shows the value as its language writes it.
    virtual void Raise(TKeywordFault fault, const std::string& name,
                       const std::string& why) const = 0;
};

// How the front end's language writes its two flag values in messages ("True", "true").
struct TFlagWords {
    const char* yes;
    const char* no;
};

// Reads one keyword into `run`; false when no setting has that name (the front end says so in its
// own words). A known keyword with an absent value leaves `run` as it is.
bool ReadKeyword(const std::string& name, const TKeywordValue& value, const TFlagWords& words,
                 TKeywordSettings& run);

// The rows of the keywords a run takes besides the engine's settings, in the order help lists
// them.
std::vector<const ops::TOption*> RunKeywordRows();

// A setting rule's key as a keyword: the command line's long name with underscores.
std::string KeywordName(std::string key);

// The names a choice or a paper is given by, quoted, for messages and help texts.
std::string ChoiceNames(const TSettingRule& rule);
std::string PaperNames();

// The run a keyword front end asks for, with the pictures it was given, and the usage problem it
// must refuse, where there is one, in its own kind of error.
struct TKeywordRequest {
    TRenderRequest request;
    std::optional<TUsage> usage;
};
TKeywordRequest RequestFor(const TKeywordSettings& run, std::optional<TPicture> depth,
                           std::optional<TPicture> texture);

} // namespace dotforge::job
