// The reader both keyword front ends share, seen through a value of the test's own: which names it
// takes, what it stores, and which kind of mistake it reports for which value. The front ends'
// own words are checked by the Python and web suites.

#include "job/KeywordReader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

namespace dotforge::job {
namespace {

// What TTestValue throws for a refused value. It does not derive from std::exception, so a handler
// has to name this type to catch it.
struct TRefused {
    TKeywordFault fault;
    std::string message;
};

using TValue = std::variant<std::monostate, long long, double, bool, std::string>;

// std::monostate is the front end's None; a double is never a whole number here.
class TTestValue : public TKeywordValue {
  public:
    explicit TTestValue(TValue value) : value_(std::move(value)) {}

    bool Absent() const override { return std::holds_alternative<std::monostate>(value_); }
    // A whole number comes back as {true, false, value}; the second member is the mark for a
    // number too large to carry, which a long long held here does not need. The default result
    // means the value is not whole. A bool or a double gives that result, even 640.0, because the
    // variant keeps the types apart.
    TWholeValue Whole() const override {
        if (const auto* whole = std::get_if<long long>(&value_)) return {true, false, *whole};
        return {};
    }
    // A whole number also counts as a number, so 12 serves where 12.5 does. A bool or a text does
    // not.
    std::optional<double> Number() const override {
        if (const auto* whole = std::get_if<long long>(&value_)) return double(*whole);
        if (const auto* number = std::get_if<double>(&value_)) return *number;
        return std::nullopt;
    }
    // Just a real bool is a flag. The number 1 is not, and the FlagGivenANumber case depends on
    // that.
    std::optional<bool> Flag() const override {
        if (const auto* flag = std::get_if<bool>(&value_)) return *flag;
        return std::nullopt;
    }
    std::optional<std::string> Text() const override {
        if (const auto* text = std::get_if<std::string>(&value_)) return *text;
        return std::nullopt;
    }

  private:
    // Leaves by throwing and does not return, so the reader stops at the first mistake and Refusal
    // can catch it.
    void Raise(TKeywordFault fault, const std::string& name,
               const std::string& why) const override {
        // Joins name and reason with one space: "width" and "is not a whole number" give "width is
        // not a whole number", the form the expected messages below have.
        throw TRefused{fault, name + " " + why};
    }

    TValue value_;
};

// The front end's words for true and false. They turn up in the messages, as in "fit is not yes or
// no", so changing them changes the expected texts.
constexpr TFlagWords kWords{"yes", "no"};

// Reads one value into fresh settings and returns the refusal, or nothing when none was raised.
// The result of ReadKeyword is not looked at, so an unknown name also gives nothing. An exception
// of another type passes through and fails the calling test.
std::optional<TRefused> Refusal(const std::string& name, TValue value) {
    TKeywordSettings run;
    try {
        ReadKeyword(name, TTestValue(std::move(value)), kWords, run);
    } catch (const TRefused& refused) {
        return refused;
    }
    return std::nullopt;
}

TEST(KeywordReader, StoresWhatItIsGiven) {
    // One run takes all the values and is checked after the last, so a read that overwrote an
    // earlier setting would show.
    TKeywordSettings run;
    const auto read = [&run](const std::string& name, TValue value) {
        return ReadKeyword(name, TTestValue(std::move(value)), kWords, run);
    };
    EXPECT_TRUE(read("width", 640LL));
    EXPECT_TRUE(read("max_depth", 12.5));
    EXPECT_TRUE(read("cross_eyed", true));
    EXPECT_TRUE(read("blur", std::string("light")));
    // One text fills two places: the paper in the settings, and the print choice's name, which
    // keeps the text whole with its ":landscape".
    EXPECT_TRUE(read("paper", std::string("a4:landscape")));
    // The largest seed, 2^32 - 1. It does not fit a signed 32-bit integer, so a reader that went
    // through one would lose it.
    EXPECT_TRUE(read("seed", 4294967295LL));
    EXPECT_TRUE(read("guides", std::string("bottom")));
    // An absent value is accepted under a known name, and the thread count is still 0 afterwards.
    EXPECT_TRUE(read("threads", std::monostate{}));
    EXPECT_EQ(run.settings.Width, 640);
    EXPECT_EQ(run.settings.Max3Ddepth, 12.5);
    EXPECT_EQ(run.settings.CrossEyed, true);
    EXPECT_EQ(run.settings.Blur, TBlurType::blurLight);
    EXPECT_TRUE(run.settings.Paper.has_value());
    EXPECT_EQ(run.print.paperName, "a4:landscape");
    EXPECT_EQ(run.seed, 4294967295U);
    EXPECT_EQ(run.print.guides, TGuidesPlace::Bottom);
    EXPECT_EQ(run.threads, 0);
}

// An unknown name is answered with false and not with Raise, so the front end can decide what to
// do. That holds for an absent value too: the answer depends on the name, not on there being
// something to store.
TEST(KeywordReader, UnknownNamesAreLeftToTheFrontEnd) {
    TKeywordSettings run;
    EXPECT_FALSE(ReadKeyword("no_such_setting", TTestValue(1LL), kWords, run));
    EXPECT_FALSE(ReadKeyword("no_such_setting", TTestValue(std::monostate{}), kWords, run));
    // The command line's spelling is not a keyword.
    EXPECT_FALSE(ReadKeyword("max-depth", TTestValue(1.0), kWords, run));
}

struct TMistake {
    // Becomes the last part of the test's name, so it must be unique in the list and hold just
    // letters, digits and underscores.
    const char* name;
    std::string keyword;
    TValue value;
    TKeywordFault fault;
    std::string message;
};

// GoogleTest finds this by the argument's type and prints the case by its name; without it a
// failure would show the struct's raw bytes.
void PrintTo(const TMistake& c, std::ostream* os) {
    *os << c.name;
}

class KeywordMistakes : public ::testing::TestWithParam<TMistake> {};

TEST_P(KeywordMistakes, AreRefusedForTheirReason) {
    const TMistake& c = GetParam();
    const std::optional<TRefused> refused = Refusal(c.keyword, c.value);
    // Stops the test when the value was taken, since the lines below read through the optional.
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->fault, c.fault);
    EXPECT_EQ(refused->message, c.message);
}

using enum TKeywordFault;
// WrongType is for a value of the wrong sort, OutOfRange for one of the right sort that cannot be
// used. So guides refuses the number 2 and the text "left" with the same message but different
// faults. The whole numbers lie one step outside their limits: 2147483648 is 2^31, -1 is below 0
// and 1025 is above 1024. Dividing 1.0 by 0.0 gives infinity.
INSTANTIATE_TEST_SUITE_P(
    Values, KeywordMistakes,
    ::testing::Values(TMistake{"WholeGivenAFraction", "width", 1.5, WrongType,
                               "width is not a whole number"},
                      TMistake{"WholeBeyondItsType", "width", 2147483648LL, OutOfRange,
                               "width is out of range (-2147483648 to 2147483647)"},
                      TMistake{"NegativeSeed", "seed", -1LL, OutOfRange,
                               "seed is out of range (0 to 4294967295)"},
                      TMistake{"TooManyThreads", "threads", 1025LL, OutOfRange,
                               "threads is out of range (0 to 1024)"},
                      TMistake{"DistanceGivenText", "max_depth", std::string("far"), WrongType,
                               "max_depth is not a number of inches"},
                      TMistake{"EndlessDistance", "max_depth", 1.0 / 0.0, OutOfRange,
                               "max_depth is not a finite number of inches"},
                      TMistake{"FlagGivenANumber", "fit", 1LL, WrongType, "fit is not yes or no"},
                      TMistake{"UnknownChoice", "blur", std::string("fog"), OutOfRange,
                               "blur is not one of 'none', 'light', 'medium', 'heavy'"},
                      TMistake{"GuidesElsewhere", "guides", std::string("left"), OutOfRange,
                               "guides is not one of yes, no, 'top' or 'bottom'"},
                      TMistake{"GuidesGivenANumber", "guides", 2LL, WrongType,
                               "guides is not one of yes, no, 'top' or 'bottom'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeywordReader, UnknownPaperNamesTheSheets) {
    const std::optional<TRefused> refused = Refusal("paper", std::string("napkin"));
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->fault, OutOfRange);
    // The sheets' names are taken from PaperNames(), so a new sheet needs no change here; the
    // words around them are fixed.
    EXPECT_EQ(refused->message,
              "paper is not one of " + PaperNames() + " (add ':landscape' to turn it)");
}

TEST(KeywordReader, AWholeTooLargeForTheFrontEndIsOutOfRange) {
    // Stands for a front end whose integers can outgrow long long. The base holds an ordinary 0,
    // so the refusal can come from nothing but the overridden Whole.
    class TEnormous : public TTestValue {
      public:
        TEnormous() : TTestValue(0LL) {}
        // Whole, but too large to carry. The 0 is a filler that must not be stored.
        TWholeValue Whole() const override { return {true, true, 0}; }
    };
    TKeywordSettings run;
    try {
        ReadKeyword("dpi", TEnormous(), kWords, run);
        FAIL() << "an enormous DPI was taken";
    } catch (const TRefused& refused) {
        EXPECT_EQ(refused.fault, OutOfRange);
    }
}

} // namespace
} // namespace dotforge::job
