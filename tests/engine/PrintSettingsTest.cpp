// The settings that prints need: the large size limit, paper sizes and cross-eyed viewing.

#include "EngineFixtures.h"
#include "engine/PaperSizes.h"
#include "engine/SettingRules.h"
#include "engine/Stereogram.h"
#include "testsupport/SamePixels.h"

#include <gtest/gtest.h>

namespace dotforge {
namespace {

using testing::CoordinatePicture;
using testing::PaintedPicture;
using testing::SamePixels;

TEST(SizeLimit, ClampsEachSideAndTheArea) {
    struct Case {
        const char* name;
        TSizeLimit limit;
        int height, width;
        int expectedHeight, expectedWidth;
    };
    // The height is written first and keeps its clamped value; the width then yields to the area.
    // With the large limit, 70000 becomes 65535 for the height, and 2^28 / 65535 leaves 4096 for
    // the width. 3000 by 5000 is 15 million pixels, far below 2^28, so both sides stay.
    const Case cases[] = {
        {"classic", TSizeLimit::slClassic, 3000, 3000, 800, 1024},
        {"large", TSizeLimit::slLarge, 3000, 5000, 3000, 5000},
        {"large sides", TSizeLimit::slLarge, 70000, 70000, 65535, 4096}, // 2^28 / 65535
        {"below 1", TSizeLimit::slLarge, 0, -5, 600, 600},
    };
    for (const Case& c : cases) {
        TStereogram engine;
        engine.SetSizeLimit(c.limit);
        engine.SetHeight(c.height);
        engine.SetWidth(c.width);
        EXPECT_EQ(engine.Height(), c.expectedHeight) << c.name;
        EXPECT_EQ(engine.Width(), c.expectedWidth) << c.name;
    }
}

TEST(SizeLimit, LargeDepthPictureGrowsTheOutput) {
    TStereogram engine;
    // Must come before the depth picture: the classic limit would hold the width at 1024 and the
    // height at 800.
    engine.SetSizeLimit(TSizeLimit::slLarge);
    engine.SetDepthMap(testing::GreyPicture(3000, 900, 0));
    EXPECT_EQ(engine.Width(), 3000);
    EXPECT_EQ(engine.Height(), 900);
}

TEST(Paper, SidesAreInchesTimesTheDpiRounded) {
    struct Case {
        const char* name;
        int dpi;
        int width, height;
    };
    // A4 is 210 by 297 mm, so at 300 DPI its width is 210 / 25.4 * 300 = 2480.3, rounded to 2480,
    // and its height is 3507.9, rounded to 3508. Tabloid is 11 by 17 inches, and landscape swaps
    // the sides: 17 * 72 = 1224 wide and 792 high.
    const Case cases[] = {
        {"a4", 300, 2480, 3508},    {"a4:landscape", 300, 3508, 2480},    {"a2", 300, 4961, 7016},
        {"letter", 100, 850, 1100}, {"tabloid:landscape", 72, 1224, 792},
    };
    for (const Case& c : cases) {
        TStereogram engine;
        TSettingValues values;
        values.DPI = c.dpi;
        values.Paper = PaperNamed(c.name);
        ASSERT_TRUE(values.Paper) << c.name;
        ApplySettings(engine, values);
        // No case asks for the large limit; the paper brings it. Without it the A4 sides would be
        // clamped to the classic limit.
        EXPECT_EQ(engine.SizeLimit(), TSizeLimit::slLarge) << c.name;
        EXPECT_EQ(engine.Width(), c.width) << c.name;
        EXPECT_EQ(engine.Height(), c.height) << c.name;
    }
    // Names are matched by case, landscape is the only suffix taken here, and a suffix needs a
    // sheet before it.
    for (const char* unknown : {"b5", "A4", "a4:portrait", ":landscape", ""})
        EXPECT_FALSE(PaperNamed(unknown)) << unknown;
}

TPicture Inverted(const TPicture& picture) {
    return PaintedPicture(picture.Width(), picture.Height(), [&](int x, int y) {
        const TDibColor c = picture.Bitmap()->GetColor(x, y);
        // The subtraction yields an int, which braces refuse to narrow to a byte without the cast.
        return TDibColor{static_cast<std::uint8_t>(255 - c.b), static_cast<std::uint8_t>(255 - c.g),
                         static_cast<std::uint8_t>(255 - c.r)};
    });
}

// Cross-eyed viewers see near and far swapped: the same as the inverted depth picture.
TEST(CrossEyed, RendersTheInvertedDepthPicture) {
    // The three channels differ and none wraps: the largest values are 238, 177 and 178. The
    // inversion is thus tested on coloured depth, not just on grey.
    const TPicture depth = PaintedPicture(120, 60, [](int x, int y) {
        return TDibColor{static_cast<std::uint8_t>(x * 2), static_cast<std::uint8_t>(y * 3),
                         static_cast<std::uint8_t>(x + y)};
    });
    for (const TStereoGramType kind :
         {TStereoGramType::sgtFastRandomDot, TStereoGramType::sgtRandomDotTextured,
          TStereoGramType::sgtTextured, TStereoGramType::sgtColoredDot}) {
        const auto render = [&](const TPicture& picture, bool crossEyed) {
            TStereogram engine;
            engine.SetStereoType(kind);
            engine.SetOversampling(2);
            engine.SetBlur(TBlurType::blurLight);
            engine.SetDepthMap(picture);
            // The coloured-dot kind needs a picture of the depth picture's size; the others can do
            // with a 64 by 64 one.
            engine.SetMaskMap(kind == TStereoGramType::sgtColoredDot ? CoordinatePicture(120, 60)
                                                                     : CoordinatePicture(64, 64));
            engine.SetWidth(200);
            engine.SetHeight(80);
            engine.SetCrossEyed(crossEyed);
            // Without a fixed seed the random dots could differ between two renders of the same
            // depth.
            engine.SetFixedSeed(11);
            engine.Generate();
            return engine.ResultPicture();
        };
        EXPECT_TRUE(SamePixels(render(Inverted(depth), false), render(depth, true))) << kind;
        // A renderer that ignored the depth would pass the check above, since both pictures would
        // be equal. This one makes it fail.
        EXPECT_FALSE(SamePixels(render(depth, false), render(depth, true))) << kind;
    }
}

} // namespace
} // namespace dotforge
