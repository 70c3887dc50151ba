// An animation's frames go through the render job on engines kept from frame to frame: each frame
// must be the picture its depth picture and seed give rendered alone, whatever the frame before
// left in the engine, the thread count or the seeding.

#include "job/AnimationJob.h"
#include "FrameFixtures.h"
#include "testsupport/SamePixels.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

namespace dotforge::job {
namespace {

using animation::ShiftingSquares;
using animation::TListedFrames;
using animation::TRecordingWriter;
using dotforge::testing::SamePixels;

constexpr std::uint32_t kSeed = 4294967290u; // frame k's seed wraps past 2^32 - 1
constexpr int kFrames = 7;

TPicture Stripes(int width, int height) {
    TBitmap texture(width, height, TPixelFormat::pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            texture.SetColor(x, y,
                             {static_cast<std::uint8_t>(x * 6), static_cast<std::uint8_t>(y * 5),
                              static_cast<std::uint8_t>((x + y) % 2 ? 220 : 30)});
    return TPicture(std::move(texture));
}

struct TFramesCase {
    const char* name;
    int threads;
    bool steady;
    std::optional<TGuidesPlace> guides;
    bool textured;
    // The window's settings kept as a whole, this many columns wide: the depth pictures are 160.
    std::optional<int> asIsWidth;
};

void PrintTo(const TFramesCase& c, std::ostream* os) {
    *os << c.name;
}

TAnimationRequest RequestFor(const TFramesCase& c) {
    TAnimationRequest request;
    request.frame.settings.Width = 160;
    request.frame.settings.Height = 90;
    if (c.textured) {
        request.frame.settings.StereoType = TStereoGramType::sgtTextured;
        request.frame.texture = Stripes(40, 30);
    }
    request.frame.print.guides = c.guides;
    if (c.asIsWidth) {
        TStereogramSettings settings;
        settings.Width = *c.asIsWidth;
        settings.Height = 90;
        request.asIs = settings;
        request.frame.spelling = nullptr;
    }
    request.seeds = {kSeed, c.steady};
    request.threads = c.threads;
    return request;
}

// The window's frame as its engine renders it: the depth picture written into its settings.
TPicture WindowFrameAlone(const TAnimationRequest& request, const TPicture& depth,
                          std::uint32_t seed) {
    TStereogram engine(*request.asIs);
    engine.SetDepthMap(depth);
    engine.SetFixedSeed(seed);
    engine.Generate();
    const TBitmap& result = *engine.ResultPicture().Bitmap();
    const std::optional<TGuidesPlace> guides = request.frame.print.guides;
    return guides ? TPicture(WithGuides(result, engine, *guides)) : TPicture(TBitmap(result));
}

TPicture FrameAlone(const TAnimationRequest& request, const TPicture& depth, std::uint32_t seed) {
    if (request.asIs) return WindowFrameAlone(request, depth, seed);
    TRenderRequest alone = request.frame;
    alone.depth.picture = depth;
    alone.seed = seed;
    return *Run(Prepare(alone), alone);
}

class AnimationFrames : public ::testing::TestWithParam<TFramesCase> {};

TEST_P(AnimationFrames, EachIsItsDepthRenderedAloneWithItsSeed) {
    const TAnimationRequest request = RequestFor(GetParam());
    TListedFrames depth(ShiftingSquares(kFrames, 160, 90));
    TRecordingWriter writer;
    ASSERT_TRUE(RenderAnimation(depth, request, {&writer}, {}));
    ASSERT_TRUE(writer.finished);
    ASSERT_EQ(writer.frames.size(), static_cast<std::size_t>(kFrames));
    for (int k = 0; k < kFrames; ++k) {
        const std::uint32_t seed =
            GetParam().steady ? kSeed : kSeed + static_cast<std::uint32_t>(k);
        EXPECT_TRUE(
            SamePixels(*FrameAlone(request, depth.Picture(k), seed).Bitmap(), writer.frames[k]))
            << "frame " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationFrames,
    ::testing::Values(
        TFramesCase{"OneThread", 1, false, std::nullopt, false, std::nullopt},
        TFramesCase{"ThreadsWithGuides", 3, false, TGuidesPlace::Bottom, false, std::nullopt},
        TFramesCase{"SteadyTextured", 2, true, TGuidesPlace::Top, true, std::nullopt},
        TFramesCase{"WindowSettings", 3, false, TGuidesPlace::Top, false, 160},
        TFramesCase{"WindowSettingsGrowToTheDepth", 2, true, std::nullopt, false, 120}),
    [](const ::testing::TestParamInfo<TFramesCase>& info) { return info.param.name; });

// A frame the job refuses fails as the job fails that picture alone, named, and nothing is
// finished.
TEST(AnimationFrameFailure, IsTheJobsFailureOfThatFrame) {
    TAnimationRequest request;
    request.frame.settings.StereoType = TStereoGramType::sgtColoredDot; // no colour picture
    request.seeds.first = kSeed;
    request.threads = 1;
    TListedFrames depth(ShiftingSquares(3, 160, 90));
    std::string alone;
    try {
        TRenderRequest frame = request.frame;
        frame.depth.picture = depth.Picture(0);
        job::Run(Prepare(frame), frame);
    } catch (const EJobFailure& error) {
        alone = error.what();
    }
    ASSERT_FALSE(alone.empty()) << "the frame alone renders";
    TRecordingWriter writer;
    try {
        RenderAnimation(depth, request, {&writer}, {});
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "frame 0: " + alone);
    }
    EXPECT_FALSE(writer.finished);
}

} // namespace
} // namespace dotforge::job
