// A page's settings object to settings through the render job's reader (job/KeywordReader.h),
// which Python's keywords go through too; here only how JavaScript's values answer it.

#include "WebKeywords.h"

#include <algorithm>

namespace dotforge::web {
namespace {

using emscripten::val;

// A setting's value as the job's reader asks for it: a value of the wrong type is a TypeError, one
// out of range a RangeError, each showing the value as JSON would write it.
class TPageValue : public job::TKeywordValue {
  public:
    explicit TPageValue(const val& value) : value_(value) {}

    bool Absent() const override { return value_.isNull() || value_.isUndefined(); }

    job::TWholeValue Whole() const override {
        if (!value_.isNumber() || !val::global("Number").call<bool>("isInteger", value_)) return {};
        // Whole doubles beyond a long long are out of any range the reader checks.
        const double number = value_.as<double>();
        constexpr double kBeyond = 0x1p63;
        if (number >= kBeyond || number < -kBeyond) return {true, true, 0};
        return {true, false, static_cast<long long>(number)};
    }

    std::optional<double> Number() const override {
        if (!value_.isNumber()) return std::nullopt;
        return value_.as<double>();
    }

    std::optional<bool> Flag() const override {
        if (!value_.isTrue() && !value_.isFalse()) return std::nullopt;
        return value_.isTrue();
    }

    std::optional<std::string> Text() const override {
        if (!value_.isString()) return std::nullopt;
        return value_.as<std::string>();
    }

  private:
    void Raise(job::TKeywordFault fault, const std::string& name,
               const std::string& why) const override {
        throw EPageError(fault == job::TKeywordFault::WrongType ? "TypeError" : "RangeError",
                         name + ": " + Shown() + " " + why);
    }

    // How the value reads in a message: as JSON would write it, or its type where JSON cannot.
    std::string Shown() const {
        const val text = val::global("JSON").call<val>("stringify", value_);
        if (text.isString()) return text.as<std::string>();
        return value_.typeOf().as<std::string>();
    }

    const val& value_;
};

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
        if (!taken || !job::ReadKeyword(name, TPageValue(value), {"true", "false"}, run))
            throw EPageError("TypeError",
                             std::string(function) + "() got an unexpected setting '" + name + "'");
    }
    return run;
}

} // namespace dotforge::web
