// The animation files: lossless WebP and GIFs of few colours keep every pixel, every format
// plays back with all its frames, and a file not finished leaves nothing behind.

#include "DecodedAnimation.h"
#include "FrameFixtures.h"
#include "animation/AnimationRun.h"
#include "animation/DepthFrames.h"
#include "animation/FrameWriters.h"
#include "testsupport/SamePixels.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>

namespace dotforge::animation {
namespace {

namespace fs = std::filesystem;
using namespace dotforge::testing;

// Colour dots from a simple generator: far more than 256 colours, none repeating in a pattern a
// codec could shortcut.
TBitmap ColourNoise(int width, int height, std::uint32_t seed) {
    TBitmap bitmap(width, height, TPixelFormat::pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            seed = seed * 1664525u + 1013904223u;
            bitmap.SetColor(x, y,
                            {static_cast<std::uint8_t>(seed >> 24),
                             static_cast<std::uint8_t>(seed >> 16),
                             static_cast<std::uint8_t>(seed >> 8)});
        }
    return bitmap;
}

// Grey levels 0..255 in a pattern that moves with seed: 256 colours at most.
TBitmap GreyRamp(int width, int height, int shift) {
    TBitmap bitmap(width, height, TPixelFormat::pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto grey = static_cast<std::uint8_t>((x * 7 + y * 3 + shift) % 256);
            bitmap.SetColor(x, y, {grey, grey, grey});
        }
    return bitmap;
}

void WriteAll(const fs::path& path, TAnimationFormat format, const std::vector<TBitmap>& frames,
              TAnimationSettings settings = {}) {
    const std::unique_ptr<IFrameWriter> writer = AnimationFile(path, format, settings);
    for (const TBitmap& frame : frames)
        writer->Add(frame);
    writer->Finish();
}

TEST(AnimationFile, LosslessWebpKeepsEveryPixelOfEveryFrame) {
    TTempFolder dir;
    // Distinct frames: libwebp merges a frame that repeats the one before into a longer one.
    const std::vector<TBitmap> frames{ColourNoise(61, 37, 1), ColourNoise(61, 37, 2),
                                      GreyRamp(61, 37, 0), ColourNoise(61, 37, 2)};
    WriteAll(dir.File("a.webp"), TAnimationFormat::Webp, frames);
    const std::vector<TBitmap> decoded = DecodedWebpFrames(dir.File("a.webp"));
    ASSERT_EQ(decoded.size(), frames.size());
    for (std::size_t k = 0; k < frames.size(); ++k)
        EXPECT_TRUE(SamePixels(frames[k], decoded[k])) << "frame " << k;
}

TEST(AnimationFile, GifOfAtMost256ColoursKeepsEveryPixel) {
    TTempFolder dir;
    const std::vector<TBitmap> frames{GreyRamp(300, 20, 0), GreyRamp(300, 20, 100)};
    WriteAll(dir.File("a.gif"), TAnimationFormat::Gif, frames);
    // Grey frames read back as depth pictures are the frames themselves.
    const std::unique_ptr<IDepthFrames> decoded = AnimatedPictureFrames(dir.File("a.gif"));
    ASSERT_EQ(decoded->Count(), 2);
    for (int k = 0; k < 2; ++k)
        EXPECT_TRUE(SamePixels(frames[k], *decoded->Next()().Bitmap())) << "frame " << k;
}

struct TPlayCase {
    const char* name;
    TAnimationFormat format;
    int width; // odd sizes make the video pad its last column and row
    int height;
};

class AnimationFilePlays : public ::testing::TestWithParam<TPlayCase> {};

TEST_P(AnimationFilePlays, WithEveryFrameWhateverTheColours) {
    const TPlayCase& c = GetParam();
    TTempFolder dir;
    const fs::path path = dir.File(std::string("a.") + c.name);
    std::vector<TBitmap> frames;
    for (std::uint32_t k = 0; k < 5; ++k)
        frames.push_back(ColourNoise(c.width, c.height, k));
    WriteAll(path, c.format, frames, {.fps = 24, .quality = std::nullopt});
    EXPECT_EQ(Listing(dir.Path()), std::set<fs::path>{path.filename()});
    switch (c.format) {
    case TAnimationFormat::Webp:
        EXPECT_EQ(DecodedWebpFrames(path).size(), 5u);
        break;
    case TAnimationFormat::Gif:
        EXPECT_EQ(GifFrameCount(path), 5);
        break;
    case TAnimationFormat::Mp4: {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        ASSERT_GT(bytes.size(), 8u);
        EXPECT_EQ(bytes.substr(4, 4), "ftyp");
        // faststart: the index comes before the frames, so that a browser plays as it loads.
        EXPECT_LT(bytes.find("moov"), bytes.find("mdat"));
        break;
    }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, AnimationFilePlays,
                         ::testing::Values(TPlayCase{"webp", TAnimationFormat::Webp, 40, 30},
                                           TPlayCase{"gif", TAnimationFormat::Gif, 40, 30},
                                           TPlayCase{"mp4", TAnimationFormat::Mp4, 41, 31}),
                         [](const auto& info) { return std::string(info.param.name); });

class AnimationFileAbandoned : public ::testing::TestWithParam<TAnimationFormat> {};

TEST_P(AnimationFileAbandoned, LeavesTheOldFileAndNothingElse) {
    TTempFolder dir;
    const fs::path path = dir.File("old.anim");
    { std::ofstream(path) << "old"; }
    {
        const std::unique_ptr<IFrameWriter> writer = AnimationFile(path, GetParam(), {});
        writer->Add(ColourNoise(20, 10, 1));
    }
    EXPECT_EQ(Listing(dir.Path()), std::set<fs::path>{"old.anim"});
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
}

INSTANTIATE_TEST_SUITE_P(Formats, AnimationFileAbandoned,
                         ::testing::Values(TAnimationFormat::Webp, TAnimationFormat::Gif,
                                           TAnimationFormat::Mp4));

TEST(AnimationFile, UnwritableFolderIsRefusedBeforeAnyFrame) {
    TTempFolder dir;
    EXPECT_THROW(AnimationFile(dir.File("missing/a.webp"), TAnimationFormat::Webp, {}),
                 std::runtime_error);
}

TEST(FramesFolder, MovesTheFramesInOnlyWhenFinished) {
    TTempFolder dir;
    const fs::path folder = dir.File("new") / "frames";
    const auto abandon = [&folder] {
        const std::unique_ptr<IFrameWriter> abandoned = FramesFolder(folder);
        abandoned->Add(GreyRamp(8, 8, 0));
    };
    // A failed run takes away the folders it made, and leaves one that was there as it was.
    abandon();
    EXPECT_FALSE(fs::exists(dir.File("new")));
    fs::create_directories(folder);
    abandon();
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(Listing(folder).empty());
    {
        const std::unique_ptr<IFrameWriter> writer = FramesFolder(folder);
        writer->Add(GreyRamp(8, 8, 0));
        writer->Add(GreyRamp(8, 8, 1));
        writer->Finish();
    }
    EXPECT_EQ(Listing(folder), (std::set<fs::path>{"frame000.png", "frame001.png"}));
}

// The animation file is finished after the frames and cannot be put back; when it fails, the
// folder gets back the frames it had, and only those.
TEST(FramesFolder, PutsBackAnEarlierRunsFramesWhenALaterWriterFails) {
    TTempFolder dir;
    const fs::path folder = dir.File("frames");
    fs::create_directory(folder);
    for (const char* name : {"frame000.png", "frame001.png", "frame002.png"})
        std::ofstream(folder / name) << "earlier " << name;
    const std::set<fs::path> before = Listing(folder);
    TListedFrames depth(ShiftingSquares(2, 160, 90));
    TAnimationRun run;
    run.setUp = [](TStereogram& engine, const TPicture& picture) {
        engine.SetWidth(160);
        engine.SetHeight(90);
        engine.SetDepthMap(picture);
    };
    run.threads = 1;
    {
        const std::unique_ptr<IFrameWriter> frames = FramesFolder(folder);
        TRecordingWriter file;
        file.failToFinish = true;
        EXPECT_THROW(RenderAnimation(depth, run, {frames.get(), &file}, {}), std::runtime_error);
    }
    EXPECT_EQ(Listing(folder), before);
    for (const char* name : {"frame000.png", "frame001.png", "frame002.png"}) {
        std::ifstream in(folder / name);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
                  std::string("earlier ") + name);
    }
}

TEST(AnimationFormat, FollowsTheExtensionInAnyCase) {
    EXPECT_EQ(AnimationFormatOf("a.WebP"), TAnimationFormat::Webp);
    EXPECT_EQ(AnimationFormatOf("dir.gif/a.gif"), TAnimationFormat::Gif);
    EXPECT_EQ(AnimationFormatOf("a.MP4"), TAnimationFormat::Mp4);
    EXPECT_EQ(AnimationFormatOf("a.png"), std::nullopt);
    EXPECT_EQ(AnimationFormatOf("webp"), std::nullopt);
}

} // namespace
} // namespace dotforge::animation
