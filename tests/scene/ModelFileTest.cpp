// Every promised format through the real importer, from files the tests write, and the ways a
// model file can be refused.

#include "ModelFixtures.h"
#include "testsupport/TempFolder.h"

#include "scene/ModelFile.h"
#include "scene/SceneErrors.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <stop_token>

namespace dotforge::scenetest {
namespace {

using scene::ESceneError;
using scene::TModel;
using scene::TUpAxis;
using ::testing::HasSubstr;

// The writer's name and the extension are kept apart because they can differ: "stl" and "stlb" are
// two writers whose files both end in .stl. The last field is the up axis the loader must report
// for that kind of file.
struct TFormatCase {
    const char* format; // the fixture writer's name
    const char* extension;
    TUpAxis naturalUp;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const TFormatCase& c, std::ostream* os) {
    *os << c.format;
}

// Starts inside out, low at the largest float and high at its negative, so the first vertex
// replaces both. A model with no vertices leaves it that way, and any check against a real size
// then fails.
struct TExtent {
    std::array<float, 3> low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::max()};
    // Built from low, so low has to stay declared above it: members are initialised in the order
    // of their declaration.
    std::array<float, 3> high{-low[0], -low[1], -low[2]};
};

// Goes through the vertices and not the triangles, so a vertex that no triangle uses would widen
// the box as well.
TExtent ExtentOf(const TModel& model) {
    TExtent e;
    for (const auto& v : model.mesh.vertices) {
        const float c[3] = {v.x, v.y, v.z};
        for (int k = 0; k < 3; ++k) {
            e.low[k] = std::min(e.low[k], c[k]);
            e.high[k] = std::max(e.high[k], c[k]);
        }
    }
    return e;
}

class EveryFormat : public ::testing::TestWithParam<TFormatCase> {};

// A box of three different sides shows whether any axis was swapped, scaled or dropped.
TEST_P(EveryFormat, LoadsTheBoxItWasGiven) {
    const TFormatCase& c = GetParam();
    testing::TTempFolder dir;
    // For "stlb" the name is still box.stl, so text and binary STL reach the loader under the same
    // extension and only the bytes tell them apart.
    const auto path = dir.File(std::string("box.") + c.extension);
    WriteBytes(path, ModelFileBytes(Box(1, 2, 3), c.format));

    const TModel model = scene::LoadModelFile(path);
    // Six faces of two triangles. The vertex count may differ between formats: STL repeats a
    // corner for each triangle that uses it, 36 in all, while the others list the 8 corners once.
    EXPECT_EQ(model.mesh.triangles.size(), 12U);
    EXPECT_EQ(model.up, c.naturalUp);
    const TExtent e = ExtentOf(model);
    for (int k = 0; k < 3; ++k) {
        // For the box of half sizes 1, 2, 3 the axes must span -1 to 1, -2 to 2 and -3 to 3. That
        // holds for the Z-up formats too: the loader names the up axis and leaves the positions
        // unturned. With y and z swapped, axis 1 would reach 3.
        EXPECT_FLOAT_EQ(e.low[k], -(k + 1.0F)) << "axis " << k;
        EXPECT_FLOAT_EQ(e.high[k], k + 1.0F) << "axis " << k;
    }
    for (const auto& t : model.mesh.triangles)
        for (const auto i : t)
            ASSERT_LT(i, model.mesh.vertices.size());
}

// The case name comes from the writer's name, since test names must be unique and two of the cases
// share the extension stl.
INSTANTIATE_TEST_SUITE_P(
    Formats, EveryFormat,
    ::testing::Values(TFormatCase{"obj", "obj", TUpAxis::Y}, TFormatCase{"stl", "stl", TUpAxis::Z},
                      TFormatCase{"stlb", "stl", TUpAxis::Z}, TFormatCase{"ply", "ply", TUpAxis::Y},
                      TFormatCase{"off", "off", TUpAxis::Y},
                      TFormatCase{"gltf", "gltf", TUpAxis::Y},
                      TFormatCase{"glb", "glb", TUpAxis::Y}, TFormatCase{"dae", "dae", TUpAxis::Y},
                      TFormatCase{"3mf", "3mf", TUpAxis::Z}),
    [](const auto& info) { return std::string(info.param.format); });

// Two nodes place one mesh twice: both copies, each moved by its own node.
TEST(ModelFile, AppliesEveryNodeTransform) {
    testing::TTempFolder dir;
    const std::string box = ModelFileBytes(Box(1, 1, 1), "gltf");
    std::string twice = box;
    // Both replacements look for text exactly as GltfJson writes it, and 11 and 20 are the lengths
    // of the texts searched for. If that spelling changes, find returns npos and replace throws
    // std::out_of_range.
    twice.replace(twice.find(R"("nodes":[0])"), 11, R"("nodes":[0,1])");
    twice.replace(twice.find(R"("nodes":[{"mesh":0}])"), 20,
                  R"("nodes":[{"mesh":0,"translation":[10,0,0]},{"mesh":0,"scale":[1,1,5]}])");
    WriteBytes(dir.File("twice.gltf"), twice);
    const TModel model = scene::LoadModelFile(dir.File("twice.gltf"));
    EXPECT_EQ(model.mesh.triangles.size(), 24U);
    const TExtent e = ExtentOf(model);
    // The first copy is moved to x 9 to 11, the second stays at x -1 to 1 and is stretched to z -5
    // to 5. So the high x comes from the first node and the other three limits from the second;
    // without the translation the high x would be 1.
    EXPECT_FLOAT_EQ(e.low[0], -1);
    EXPECT_FLOAT_EQ(e.high[0], 11);
    EXPECT_FLOAT_EQ(e.low[2], -5);
    EXPECT_FLOAT_EQ(e.high[2], 5);
}

// The bytes are a std::string and not a C string because the binary cases contain zero bytes,
// which would end a C string early.
struct TRefusalCase {
    const char* name;
    const char* file;
    std::string bytes;
    const char* message; // part of what the error says
    scene::TModelFault fault;
};

void PrintTo(const TRefusalCase& c, std::ostream* os) {
    *os << c.name;
}

// The binary writer is used because it copies the float's bits, so the NaN arrives as a number
// field and not as a word to parse. Vertex 3 belongs to five of the box's twelve triangles, and
// STL repeats it in each.
std::string NanStl() {
    TFixtureMesh mesh = Box(1, 1, 1);
    mesh.vertices[3][1] = std::numeric_limits<float>::quiet_NaN();
    return ModelFileBytes(mesh, "stlb");
}

// The file's first part, as a download or a copy cut short leaves it.
std::string CutShort(const std::string& bytes) {
    // Half is enough to keep a GLB's header, which still states the full length, and to lose the
    // end record that closes a 3MF's zip.
    return bytes.substr(0, bytes.size() / 2);
}

class ModelRefusal : public ::testing::TestWithParam<TRefusalCase> {};

TEST_P(ModelRefusal, SaysWhatIsWrong) {
    const TRefusalCase& c = GetParam();
    testing::TTempFolder dir;
    WriteBytes(dir.File(c.file), c.bytes);
    // Caught by hand because both the message and the fault are checked. An exception of another
    // type is not caught here, and GoogleTest reports it as a failure.
    try {
        scene::LoadModelFile(dir.File(c.file));
        FAIL() << "loaded";
    } catch (const ESceneError& error) {
        EXPECT_THAT(error.what(), HasSubstr(c.message));
        EXPECT_EQ(error.Fault(), c.fault) << error.what();
    }
}

using enum scene::TModelFault;

// The library said "No suitable reader found" of a cut-short GLB and of a file of another kind
// alike; the fault tells them apart where the file's kind says how it should end.
INSTANTIATE_TEST_SUITE_P(
    Files, ModelRefusal,
    ::testing::Values(
        TRefusalCase{"NotAModel", "junk.obj", "this is no model\n", "cannot read model ", Damaged},
        TRefusalCase{"Missing", "", "", "cannot read model ", NotOpened},
        TRefusalCase{"Empty", "empty.stl", "", "cannot read model ", Empty},
        TRefusalCase{"OnlyPoints", "points.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\np 1 2 3\n",
                     "cannot read model", Damaged},
        TRefusalCase{"OnlyLines", "lines.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nl 1 2 3\n",
                     "cannot read model", Damaged},
        TRefusalCase{"NotFinite", "nan.stl", NanStl(), "not finite", NothingToDraw},
        TRefusalCase{"IndexPastTheVertices", "bad.obj",
                     "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\nf 1 2 3\n", "out of range", Damaged},
        TRefusalCase{"CutShortGlb", "box.glb", CutShort(ModelFileBytes(Box(1, 2, 3), "glb")),
                     "cannot read model ", Truncated},
        TRefusalCase{"CutShort3mf", "box.3mf", CutShort(ModelFileBytes(Box(1, 2, 3), "3mf")),
                     "cannot read model ", Truncated},
        TRefusalCase{"PictureNamedGlb", "box.glb", std::string("\x89PNG\r\n\x1a\n", 8) + "IHDR",
                     "cannot read model ", UnknownKind},
        TRefusalCase{"NoiseNamedStl", "noise.stl", std::string(200, '\xAB'), "cannot read model ",
                     Damaged},
        TRefusalCase{"BinaryNamedObj", "box.obj", ModelFileBytes(Box(1, 2, 3), "glb"),
                     "cannot read model ", UnknownKind}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ModelFile, MessageNamesTheFileAndTheLibrarysReason) {
    testing::TTempFolder dir;
    WriteBytes(dir.File("short.stl"), "solid");
    try {
        scene::LoadModelFile(dir.File("short.stl"));
        FAIL() << "loaded";
    } catch (const ESceneError& error) {
        // The prefix holds the whole path, not only the file's name.
        const std::string prefix = "cannot read model " + (dir.File("short.stl")).string() + ": ";
        EXPECT_THAT(error.what(), ::testing::StartsWith(prefix));
        // Something has to follow the prefix; a message that stopped after the colon and space
        // would have just its length.
        EXPECT_GT(std::string(error.what()).size(), prefix.size());
    }
}

TEST(IsolatedLoad, GivesWhatTheLoaderGives) {
    testing::TTempFolder dir;
    // Sphere(2, 8, 12) gives 108 vertices and 192 triangles, so order and indices are compared
    // over more than a handful of entries.
    WriteBytes(dir.File("sphere.glb"), ModelFileBytes(Sphere(2, 8, 12), "glb"));
    const TModel direct = scene::LoadModelFile(dir.File("sphere.glb"));
    const TModel isolated =
        scene::LoadModelFileIsolated(dir.File("sphere.glb"), std::chrono::seconds(30));
    EXPECT_EQ(isolated.up, direct.up);
    EXPECT_EQ(isolated.mesh.triangles, direct.mesh.triangles);
    // An ASSERT, since the loop below uses one index for both lists. The coordinates are then
    // compared exactly, not within a tolerance: the detour may not round them.
    ASSERT_EQ(isolated.mesh.vertices.size(), direct.mesh.vertices.size());
    for (std::size_t i = 0; i < direct.mesh.vertices.size(); ++i) {
        EXPECT_EQ(isolated.mesh.vertices[i].x, direct.mesh.vertices[i].x);
        EXPECT_EQ(isolated.mesh.vertices[i].y, direct.mesh.vertices[i].y);
        EXPECT_EQ(isolated.mesh.vertices[i].z, direct.mesh.vertices[i].z);
    }
}

TEST(IsolatedLoad, PassesTheLoadersOwnErrorOn) {
    testing::TTempFolder dir;
    WriteBytes(dir.File("nan.stl"), NanStl());
    // ThrowsMessage checks the type and the text but not the fault, so the second half of the test
    // catches the error itself to read Fault().
    EXPECT_THAT(
        [&] { scene::LoadModelFileIsolated(dir.File("nan.stl"), std::chrono::seconds(30)); },
        ::testing::ThrowsMessage<ESceneError>(HasSubstr("not finite")));
    WriteBytes(dir.File("box.glb"), CutShort(ModelFileBytes(Box(1, 2, 3), "glb")));
    try {
        scene::LoadModelFileIsolated(dir.File("box.glb"), std::chrono::seconds(30));
        FAIL() << "loaded";
    } catch (const ESceneError& error) {
        EXPECT_EQ(error.Fault(), scene::TModelFault::Truncated) << error.what();
    }
}

// The same child that a hung library would be: still reading when the time is up.
TEST(IsolatedLoad, StopsAReaderThatTakesTooLong) {
    testing::TTempFolder dir;
    // 300 rings of 300 segments make 90,300 vertices and 180,000 triangles, all to be parsed from
    // text, which is far more than a millisecond's work.
    WriteBytes(dir.File("large.obj"), ModelFileBytes(Sphere(1, 300, 300), "obj"));
    try {
        scene::LoadModelFileIsolated(dir.File("large.obj"), std::chrono::milliseconds(1));
        FAIL() << "loaded";
    } catch (const ESceneError& error) {
        EXPECT_THAT(error.what(), HasSubstr("took too long"));
        EXPECT_EQ(error.Fault(), scene::TModelFault::ReaderFailed);
    }
}

// A reading stopped from outside (a window closing) ends without waiting for its time limit.
TEST(IsolatedLoad, EndsWhenStopped) {
    testing::TTempFolder dir;
    WriteBytes(dir.File("large.obj"), ModelFileBytes(Sphere(1, 300, 300), "obj"));
    std::stop_source stop;
    // Requested before the call, so the token is already stopped on entry and the result does not
    // hang on the timing of a second thread. The expected message tells this end from a reading
    // that ran out of time.
    stop.request_stop();
    EXPECT_THAT(
        [&] {
            scene::LoadModelFileIsolated(dir.File("large.obj"), std::chrono::seconds(30),
                                         stop.get_token());
        },
        ::testing::ThrowsMessage<ESceneError>(HasSubstr("the reading was stopped")));
}

} // namespace
} // namespace dotforge::scenetest
