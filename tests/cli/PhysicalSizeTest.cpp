// The rendered file states the DPI the engine ran at, so that it prints at the inches the
// geometry was worked out in: the engine's DPI, which is not always the one asked for.

#include "CliRunner.h"
#include "testsupport/StatedDensity.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace dotforge::clitest {
namespace {

using testing::StatedDensityOfFile;
using testing::TDensityUnit;
using testing::TStatedDensity;
using testing::TTempFolder;

struct TDpiCase {
    const char* name;
    std::vector<std::string> args; // besides -d, -o and --seed
    std::uint32_t dpi;             // the engine's
    std::uint32_t perMetre;        // round(dpi / 0.0254), worked out by hand
};

void PrintTo(const TDpiCase& c, std::ostream* os) {
    *os << c.name;
}

const TDpiCase kDpis[] = {
    {"AsAsked", {"--dpi", "100"}, 100, 3937},
    // Beyond the width of 800 pixels: the engine takes half the width instead.
    {"AsTheEngineHalvedIt", {"--dpi", "1000"}, 400, 15748},
    {"TheDefault", {}, 72, 2835},
};

struct TOutputCase {
    const char* extension;
    bool perInch; // JPEG states dots per inch, the others pixels per metre
};

void PrintTo(const TOutputCase& c, std::ostream* os) {
    *os << c.extension;
}

const TOutputCase kOutputs[] = {{"png", false}, {"jpg", true}, {"bmp", false}};

class RenderedDpi : public ::testing::TestWithParam<std::tuple<TDpiCase, TOutputCase>> {};

TEST_P(RenderedDpi, IsTheEnginesDpi) {
    const auto& [dpi, output] = GetParam();
    TTempFolder dir;
    const std::filesystem::path out = dir.File(std::string("out.") + output.extension);
    std::vector<std::string> args{
        "render", "-d", SamplePath("pyramid.png").string(), "--seed", "7", "-o", out.string()};
    args.insert(args.end(), dpi.args.begin(), dpi.args.end());
    const TRunResult result = RunCli(args, dir.Path());
    ASSERT_EQ(result.status, 0) << result.err;
    const TStatedDensity expected =
        output.perInch ? TStatedDensity{TDensityUnit::PerInch, dpi.dpi, dpi.dpi}
                       : TStatedDensity{TDensityUnit::PerMetre, dpi.perMetre, dpi.perMetre};
    EXPECT_EQ(StatedDensityOfFile(out), expected);
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<TDpiCase, TOutputCase>>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).extension;
}

INSTANTIATE_TEST_SUITE_P(Cases, RenderedDpi,
                         ::testing::Combine(::testing::ValuesIn(kDpis),
                                            ::testing::ValuesIn(kOutputs)),
                         CaseName);

} // namespace
} // namespace dotforge::clitest
