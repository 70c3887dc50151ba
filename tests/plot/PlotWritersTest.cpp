// The SVG and PNG writers of a drawing, and the choice between them by the file's name.

#include "plot/PlotFiles.h"
#include "plot/RasterDrawing.h"
#include "plot/SvgDrawing.h"
#include "testsupport/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <stdexcept>

namespace dotforge::plot {
namespace {

// Letter case does not matter, and only the last extension of the file's own name counts: the dot
// in the folder dir.png is ignored, and a.svg.bak is refused. A bare "svg" has no extension, so it
// is refused too.
TEST(PlotFormat, ChosenByExtension) {
    EXPECT_EQ(PlotFormatOf("a.svg"), TPlotFormat::Svg);
    EXPECT_EQ(PlotFormatOf("dir.png/B.SVG"), TPlotFormat::Svg);
    EXPECT_EQ(PlotFormatOf("b.Png"), TPlotFormat::Png);
    for (const char* name : {"a.gif", "a", "svg", "a.svg.bak"})
        EXPECT_THROW(PlotFormatOf(name), std::invalid_argument) << name;
}

// One drawing holds a label with characters special to XML, a circle with a single NaN coordinate
// and a dashed curve. The line break in the label must come out as a space, and the circle must
// vanish altogether.
TEST(SvgDrawing, EscapesTextAndLeavesOutWhatIsNotFinite) {
    TDrawing drawing{100, 50, {255, 255, 255}, {}};
    drawing.Add(TLabel{{10, 20}, "a<b & \"c\"\n", 12, TAnchor::Middle, {1, 2, 3}, true});
    const double nan = std::numeric_limits<double>::quiet_NaN();
    drawing.Add(TCircle{{nan, 1}, 2, TColour{}, std::nullopt});
    TPath curve;
    // 1.005 must be written as 1: the nearest double lies just below it, so two decimals give
    // 1.00, and the trailing zeros are dropped.
    curve.points = {{0, 0}, {1.005, 2}};
    curve.name = "separation";
    curve.values = {7, -3};
    curve.stroke = TStroke{{255, 0, 16}, 2, true};
    drawing.Add(curve);
    const std::string svg = SvgDrawing(drawing);
    EXPECT_NE(svg.find(">a&lt;b &amp; &quot;c&quot; </text>"), std::string::npos) << svg;
    EXPECT_NE(svg.find("text-anchor=\"middle\" font-weight=\"bold\""), std::string::npos);
    EXPECT_EQ(svg.find("<circle"), std::string::npos);
    EXPECT_NE(svg.find("<polyline id=\"separation\" points=\"0,0 1,2\""), std::string::npos) << svg;
    EXPECT_NE(svg.find("stroke=\"#ff0010\" stroke-width=\"2\" stroke-dasharray=\"8 8\""),
              std::string::npos);
    EXPECT_NE(svg.find("data-values=\"7 -3\""), std::string::npos);
}

// Measures where a label's ink lies, in a bitmap of the drawing.
struct TInk {
    // Starts as an inverted range, so the first inked pixel sets both ends. A blank bitmap leaves
    // right below left, which the caller's assertion catches.
    int left = 1 << 30, right = -1;
};

// Counts every pixel that is not pure white, including the pale edges of smoothed letters, so the
// drawing must have a white background.
TInk InkOf(const TBitmap& bitmap) {
    TInk ink;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            if (bitmap.GetColor(x, y) != TDibColor{255, 255, 255}) {
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
    return ink;
}

TEST(RasterDrawing, LabelsStandWhereTheirAnchorSays) {
    for (const TAnchor anchor : {TAnchor::Start, TAnchor::Middle, TAnchor::End}) {
        TDrawing drawing{200, 40, {255, 255, 255}, {}};
        drawing.Add(TLabel{{100, 28}, "Plano lejano", 14, anchor, {0, 0, 0}, false});
        const TInk ink = InkOf(RasterDrawing(drawing));
        ASSERT_GT(ink.right, ink.left);
        const double middle = (ink.left + ink.right) / 2.0;
        // Half the measured ink width is added or taken away, so no font metrics are needed. Ink
        // from 100 to 180 has its middle at 140, which is what Start expects: 100 + 80 / 2. The
        // tolerance of 3 pixels allows for blank space at the sides of the letters.
        const double expected = anchor == TAnchor::Start    ? 100 + (ink.right - ink.left) / 2.0
                                : anchor == TAnchor::Middle ? 100
                                                            : 100 - (ink.right - ink.left) / 2.0;
        EXPECT_NEAR(middle, expected, 3) << int(anchor);
    }
}

TEST(RasterDrawing, ScaledByTheFactor) {
    TDrawing drawing{30, 20, {10, 20, 30}, {}};
    const TBitmap bitmap = RasterDrawing(drawing, 2);
    EXPECT_EQ(bitmap.Width(), 60);
    EXPECT_EQ(bitmap.Height(), 40);
    // The last pixel of the enlarged bitmap must carry the background too. The drawing's colour is
    // given red first and TDibColor blue first, so {10, 20, 30} reads back as {30, 20, 10}.
    EXPECT_EQ(bitmap.GetColor(59, 39), (TDibColor{30, 20, 10}));
    EXPECT_THROW(RasterDrawing(drawing, 0), std::invalid_argument);
    // A factor of 1e6 would ask for 30 million by 20 million pixels, and must be refused as an
    // argument like the factor 0.
    EXPECT_THROW(RasterDrawing(drawing, 1e6), std::invalid_argument);
}

TEST(SavePlot, WritesTheFormatItsNameAsksFor) {
    // Declared before the streams, so it is destroyed after them, and the files are closed by the
    // time the folder is removed.
    const testing::TTempFolder folder;
    TDrawing drawing{20, 10, {255, 255, 255}, {}};
    SavePlot(drawing, folder.Path() / "a.svg");
    SavePlot(drawing, folder.Path() / "a.png");
    std::ifstream svg(folder.Path() / "a.svg"), png(folder.Path() / "a.png", std::ios::binary);
    // Filled with spaces, so a missing or short file leaves text that cannot match.
    std::string svgStart(5, ' '), pngStart(4, ' ');
    svg.read(svgStart.data(), 5);
    png.read(pngStart.data(), 4);
    EXPECT_EQ(svgStart, "<?xml");
    // The first four bytes of the PNG signature; the hex escape ends at P, which is not a hex
    // digit.
    EXPECT_EQ(pngStart, "\x89PNG");
}

} // namespace
} // namespace dotforge::plot
