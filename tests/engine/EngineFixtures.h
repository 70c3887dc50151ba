#pragma once

#include "RunContext.h"
#include "engine/Errors.h"
#include "engine/Random.h"
#include "engine/Stereogram.h"
#include "pixelbuffer/Picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace dotforge {

// Readable enum values in test messages.
inline std::ostream& operator<<(std::ostream& out, TBlurType value) {
    return out << "blur " << Ordinal(value);
}
inline std::ostream& operator<<(std::ostream& out, TRandomDotColorType value) {
    return out << "dot colour " << Ordinal(value);
}
inline std::ostream& operator<<(std::ostream& out, TStereoGramType value) {
    return out << "kind " << Ordinal(value);
}

} // namespace dotforge

namespace dotforge::testing {

// The message of the engine error that Generate raised, or "" when it ran.
inline std::string GenerateError(TStereogram& engine) {
    try {
        engine.Generate();
    } catch (const EStereogramError& e) {
        return e.what();
    }
    return "";
}

// A depth (or mask) picture of one colour.
inline TPicture SolidPicture(int width, int height, TDibColor colour) {
    TBitmap bitmap(width, height, TPixelFormat::pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetColor(x, y, colour);
    return TPicture(std::move(bitmap));
}

inline TPicture GreyPicture(int width, int height, std::uint8_t grey) {
    return SolidPicture(width, height, {grey, grey, grey});
}

// A picture whose pixel (x, y) is colour(x, y).
inline TPicture PaintedPicture(int width, int height,
                               const std::function<TDibColor(int, int)>& colour) {
    TBitmap bitmap(width, height, TPixelFormat::pf24bit);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.SetColor(x, y, colour(x, y));
    return TPicture(std::move(bitmap));
}

inline TDibColor PixelOf(const TPicture& picture, int x, int y) {
    return picture.Bitmap()->GetColor(x, y);
}

// A picture in which every pixel up to 256 x 256 tells where it lies, and none is black.
inline TPicture CoordinatePicture(int width, int height) {
    return PaintedPicture(width, height, [](int x, int y) {
        return TDibColor{static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(x), 255};
    });
}

// Renders every row as a run does, on a context the test can look into afterwards: the
// generator's state, the buffers. Needs a fixed seed.
class TInspectedRun {
  public:
    explicit TInspectedRun(const TStereogram& engine)
        : run(engine.Settings(), engine.CheckedGeometry(), result, depth) {
        CheckTexturedGeometry(run);
        PrepareBuffers(run);
        run.workspace.random.SetSeed(engine.FixedSeed().value());
        if (run.settings.StereoType == TStereoGramType::sgtRandomDotTextured)
            MakeRandomTexture(run);
        for (int row = 0; row < run.settings.Height; ++row)
            RenderRow(run, run.workspace, row);
    }

    TFastDIBVesk result;
    TFastDIBVesk depth;
    TRunContext run;
};

// Tests of the picture run once on one thread and once on more threads than the rows can keep
// busy on this machine: the picture must not depend on the count.
inline constexpr int kThreadCounts[] = {1, 3};

class OnThreads : public ::testing::TestWithParam<int> {
  protected:
    // A new engine, set to the test's thread count.
    void UseThreads(TStereogram& engine) const { engine.SetThreads(GetParam()); }
};

inline std::string ThreadsName(const ::testing::TestParamInfo<int>& info) {
    return std::to_string(info.param) + "Threads";
}

// The generator state after a given number of draws from seed.
inline std::uint32_t SeedAfter(std::uint32_t seed, std::int64_t draws) {
    TRandom random;
    random.SetSeed(seed);
    for (std::int64_t i = 0; i < draws; ++i)
        random.Next(1);
    return random.Seed();
}

} // namespace dotforge::testing
