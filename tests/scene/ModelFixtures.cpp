/*
 * Builds small triangle meshes and turns them into the complete bytes of model files, so that
 * tests need no stored samples. A mesh from Box or Sphere goes to ModelFileBytes, which picks a
 * writer by name; the writer returns the file as one string, and WriteBytes puts it on disk. Tests
 * may alter the mesh or the string in between. The binary writers share the little-endian Put
 * helpers, both glTF forms share one JSON and one buffer layout, and 3MF wraps its XML in a zip
 * built by hand. No state is kept between calls.
 */
#include "ModelFixtures.h"

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <numbers>
#include <random>
#include <sstream>
#include <stdexcept>

namespace dotforge::scenetest {
namespace {

// Lowest byte first whatever the machine's own order, as binary STL, GLB and zip all require. For
// example 0x04034b50 goes out as 50 4B 03 04.
void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}
// Copies the bit pattern through memcpy, which avoids reading a float through an integer pointer
// and carries a NaN over unchanged. 1.0 has the bits 0x3F800000 and goes out as 00 00 80 3F.
void PutFloat(std::string& out, float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, 4);
    Put32(out, bits);
}

// The stream prints six significant digits, here and in the other text writers, so whole-number
// boxes survive exactly while a sphere's coordinates are rounded.
std::string Obj(const TFixtureMesh& m) {
    std::ostringstream out;
    for (const auto& v : m.vertices)
        out << "v " << v[0] << ' ' << v[1] << ' ' << v[2] << '\n';
    // OBJ counts vertices from 1, the mesh from 0: the triangle {0, 2, 1} becomes "f 1 3 2".
    for (const auto& t : m.triangles)
        out << "f " << t[0] + 1 << ' ' << t[1] + 1 << ' ' << t[2] + 1 << '\n';
    return out.str();
}

std::string StlAscii(const TFixtureMesh& m) {
    std::ostringstream out;
    out << "solid fixture\n";
    for (const auto& t : m.triangles) {
        // A zero normal leaves the facing to the order of the corners. STL has no index list, so
        // each corner is written out in full.
        out << "facet normal 0 0 0\nouter loop\n";
        for (const unsigned i : t)
            out << "vertex " << m.vertices[i][0] << ' ' << m.vertices[i][1] << ' '
                << m.vertices[i][2] << '\n';
        out << "endloop\nendfacet\n";
    }
    out << "endsolid fixture\n";
    return out.str();
}

// An 80-byte header, a 32-bit count, then 50 bytes a triangle: 12 for the normal, 36 for the
// corners and 2 for the attribute field. A box takes 84 + 12 * 50 = 684 bytes. The header is all
// spaces, so it cannot be mistaken for the "solid" that opens a text STL.
std::string StlBinary(const TFixtureMesh& m) {
    std::string out(80, ' ');
    Put32(out, static_cast<std::uint32_t>(m.triangles.size()));
    for (const auto& t : m.triangles) {
        for (int k = 0; k < 3; ++k)
            PutFloat(out, 0);
        for (const unsigned i : t)
            for (const float c : m.vertices[i])
                PutFloat(out, c);
        // The attribute field has to be there even when unused; without it each following triangle
        // would be read two bytes off.
        Put16(out, 0);
    }
    return out;
}

// The header fixes the row counts and the order of the columns before any data. Faces are declared
// as lists, which is why each face row opens with its own length, 3.
std::string Ply(const TFixtureMesh& m) {
    std::ostringstream out;
    out << "ply\nformat ascii 1.0\nelement vertex " << m.vertices.size()
        << "\nproperty float x\nproperty float y\nproperty float z\nelement face "
        << m.triangles.size() << "\nproperty list uchar int vertex_indices\nend_header\n";
    for (const auto& v : m.vertices)
        out << v[0] << ' ' << v[1] << ' ' << v[2] << '\n';
    for (const auto& t : m.triangles)
        out << "3 " << t[0] << ' ' << t[1] << ' ' << t[2] << '\n';
    return out.str();
}

std::string Off(const TFixtureMesh& m) {
    std::ostringstream out;
    // The third number is the edge count, which OFF lets a writer leave at 0.
    out << "OFF\n" << m.vertices.size() << ' ' << m.triangles.size() << " 0\n";
    for (const auto& v : m.vertices)
        out << v[0] << ' ' << v[1] << ' ' << v[2] << '\n';
    for (const auto& t : m.triangles)
        out << "3 " << t[0] << ' ' << t[1] << ' ' << t[2] << '\n';
    return out.str();
}

// Positions then 32-bit indices, as both glTF variants store them.
std::string GltfBuffer(const TFixtureMesh& m) {
    std::string out;
    for (const auto& v : m.vertices)
        for (const float c : v)
            PutFloat(out, c);
    for (const auto& t : m.triangles)
        for (const unsigned i : t)
            Put32(out, i);
    return out;
}

// Three bytes become four digits of six bits, and a short last group is filled up with '='. A
// single byte "M", 0x4D, gives n = 0x4D0000, digits 19 and 16, and so "TQ==".
std::string Base64(const std::string& bytes) {
    constexpr const char* kDigits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // The casts to unsigned char matter where char is signed: a byte of 0x80 or more would
        // become negative and set all the bits above its own.
        std::uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<unsigned char>(bytes[i + 2]);
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
    }
    return out;
}

// The text in bufferUri is pasted straight after the byteLength number, so it must be empty or
// begin with a comma. Gltf passes the buffer as a data URI; Glb passes nothing, because its buffer
// is the file's binary chunk.
std::string GltfJson(const TFixtureMesh& m, const std::string& bufferUri) {
    // These sizes must match what GltfBuffer writes: three 4-byte floats a vertex and three 4-byte
    // indices a triangle. A box has 96 bytes of positions, so its indices start at offset 96 and
    // run for 144.
    const std::size_t positions = m.vertices.size() * 12;
    const std::size_t indices = m.triangles.size() * 12;
    // glTF requires the bounds on a position accessor, so they are gathered before the JSON is
    // written. The start values only work for coordinates within 1e30 of zero.
    std::array<float, 3> low{1e30F, 1e30F, 1e30F}, high{-1e30F, -1e30F, -1e30F};
    for (const auto& v : m.vertices)
        for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], v[k]);
            high[k] = std::max(high[k], v[k]);
        }
    std::ostringstream out;
    // AppliesEveryNodeTransform searches for both "nodes" texts as spelled here, so even an added
    // space would break that test.
    out << R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],)"
        << R"("nodes":[{"mesh":0}],"meshes":[{"primitives":[{"attributes":{"POSITION":0},)"
        << R"("indices":1}]}],"buffers":[{"byteLength":)" << positions + indices << bufferUri
        << R"(}],"bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":)" << positions
        << R"(},{"buffer":0,"byteOffset":)" << positions << R"(,"byteLength":)" << indices
        << R"(}],"accessors":[{"bufferView":0,)"
        << R"("componentType":5126,"count":)" << m.vertices.size() << R"(,"type":"VEC3","min":[)"
        << low[0] << ',' << low[1] << ',' << low[2] << "],\"max\":[" << high[0] << ',' << high[1]
        << ',' << high[2] << R"(]},{"bufferView":1,"componentType":5125,"count":)"
        << m.triangles.size() * 3 << R"(,"type":"SCALAR"}]})";
    return out.str();
}

std::string Gltf(const TFixtureMesh& m) {
    return GltfJson(m, R"(,"uri":"data:application/octet-stream;base64,)" + Base64(GltfBuffer(m)) +
                           "\"");
}

// GLB chunks must end on a multiple of four bytes. Up to three are added, and none when the size
// already fits.
std::string Padded(std::string bytes, char pad) {
    while (bytes.size() % 4 != 0)
        bytes += pad;
    return bytes;
}

std::string Glb(const TFixtureMesh& m) {
    // JSON is padded with spaces, which a parser skips; zero bytes would not be valid there.
    const std::string json = Padded(GltfJson(m, ""), ' ');
    const std::string bin = Padded(GltfBuffer(m), '\0');
    std::string out = "glTF";
    Put32(out, 2);
    // The total counts everything: the 12-byte file header, 8 bytes of length and type before each
    // chunk, and the padded chunks. The chunk lengths below leave out their own 8 bytes.
    Put32(out, static_cast<std::uint32_t>(12 + 8 + json.size() + 8 + bin.size()));
    Put32(out, static_cast<std::uint32_t>(json.size()));
    out += "JSON" + json;
    Put32(out, static_cast<std::uint32_t>(bin.size()));
    // The explicit length 4 keeps the zero byte that belongs to the chunk type. Built from the
    // bare literal, the string would end after "BIN" and shift the data by one byte.
    out += std::string("BIN\0", 4) + bin;
    return out;
}

// The parts are joined by ids: the scene names the visual scene, its node the geometry, the
// triangles the vertices, and those the float source. An id changed in one place must change in
// the other. The float array counts single numbers, 24 for a box, while the accessor counts
// points, 8 with a stride of 3.
std::string Collada(const TFixtureMesh& m) {
    std::ostringstream out;
    out << R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
<asset><up_axis>Y_UP</up_axis></asset>
<library_geometries><geometry id="g"><mesh>
<source id="p"><float_array id="pa" count=")"
        << m.vertices.size() * 3 << "\">";
    for (const auto& v : m.vertices)
        out << v[0] << ' ' << v[1] << ' ' << v[2] << ' ';
    out << R"(</float_array><technique_common><accessor source="#pa" count=")" << m.vertices.size()
        << R"(" stride="3"><param name="X" type="float"/><param name="Y" type="float"/>)"
        << R"(<param name="Z" type="float"/></accessor></technique_common></source>
<vertices id="v"><input semantic="POSITION" source="#p"/></vertices>
<triangles count=")"
        << m.triangles.size() << R"("><input semantic="VERTEX" source="#v" offset="0"/><p>)";
    for (const auto& t : m.triangles)
        out << t[0] << ' ' << t[1] << ' ' << t[2] << ' ';
    out << R"(</p></triangles></mesh></geometry></library_geometries>
<library_visual_scenes><visual_scene id="s"><node id="n"><instance_geometry url="#g"/></node>
</visual_scene></library_visual_scenes><scene><instance_visual_scene url="#s"/></scene>
</COLLADA>
)";
    return out.str();
}

// The build item refers to the object by its id, 1; an object that no item or component refers to
// is not part of what a 3MF file builds. Vertex indices start at 0, as in the mesh.
std::string ThreeMfModel(const TFixtureMesh& m) {
    std::ostringstream out;
    out << R"(<?xml version="1.0" encoding="UTF-8"?>
<model unit="millimeter" xmlns="http://schemas.microsoft.com/3dmanufacturing/core/2015/02">
<resources><object id="1" type="model"><mesh><vertices>)";
    for (const auto& v : m.vertices)
        out << "<vertex x=\"" << v[0] << "\" y=\"" << v[1] << "\" z=\"" << v[2] << "\"/>";
    out << "</vertices><triangles>";
    for (const auto& t : m.triangles)
        out << "<triangle v1=\"" << t[0] << "\" v2=\"" << t[1] << "\" v3=\"" << t[2] << "\"/>";
    out << R"(</triangles></mesh></object></resources><build><item objectid="1"/></build></model>)";
    return out.str();
}

// An uncompressed zip: local headers with their data, then the central directory.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& files) {
    std::string out, directory;
    for (const auto& [name, data] : files) {
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
        // Taken before anything is added for this file, so it points at the local header, where
        // the directory entry must lead.
        const auto offset = static_cast<std::uint32_t>(out.size());
        const auto size = static_cast<std::uint32_t>(data.size());
        // These fields stand in the same order in both headers. The local one adds only a
        // signature before them, 30 bytes in all; the directory entry has one more field in front
        // and six behind, 46 bytes, each followed by the name.
        auto common = [&](std::string& s) {
            Put16(s, 20); // version needed
            Put16(s, 0);  // flags
            Put16(s, 0);  // stored
            Put32(s, 0);  // time and date
            Put32(s, crc);
            // The compressed and the full size, equal because the data is stored as it is.
            Put32(s, size);
            Put32(s, size);
            Put16(s, static_cast<std::uint16_t>(name.size()));
            Put16(s, 0); // extra
        };
        Put32(out, 0x04034b50);
        common(out);
        out += name + data;
        Put32(directory, 0x02014b50);
        Put16(directory, 20); // made by
        common(directory);
        Put16(directory, 0); // comment
        Put16(directory, 0); // disk
        Put16(directory, 0); // internal attributes
        Put32(directory, 0); // external attributes
        Put32(directory, offset);
        directory += name;
    }
    // Must be read before the directory is appended, as the end record has to give the place where
    // the directory begins.
    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    out += directory;
    // The end record: two disk numbers, the entry count for this disk and for the whole archive,
    // the directory's size and offset, and an empty comment. Readers look for it at the end of the
    // file, so nothing may follow it.
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<std::uint16_t>(files.size()));
    Put16(out, static_cast<std::uint16_t>(files.size()));
    Put32(out, static_cast<std::uint32_t>(directory.size()));
    Put32(out, directoryOffset);
    Put16(out, 0);
    return out;
}

// A 3MF reader starts at _rels/.rels and follows its Target to the model part, so that path and
// the third entry's name must stay the same.
std::string ThreeMf(const TFixtureMesh& m) {
    return StoredZip(
        {{"[Content_Types].xml",
          R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="model" ContentType="application/vnd.ms-package.3dmanufacturing-3dmodel+xml"/></Types>)"},
         {"_rels/.rels",
          R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Target="/3D/3DModel.model" Id="rel0" Type="http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel"/></Relationships>)"},
         {"3D/3DModel.model", ThreeMfModel(m)}});
}

} // namespace

// The bits of the index choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5, binary
// 101, is (+hx, -hy, +hz). With positive half sizes all twelve triangles are wound so that their
// normals point outwards.
TFixtureMesh Box(float hx, float hy, float hz) {
    TFixtureMesh m;
    for (int i = 0; i < 8; ++i)
        m.vertices.push_back({i & 1 ? hx : -hx, i & 2 ? hy : -hy, i & 4 ? hz : -hz});
    m.triangles = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                   {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    return m;
}

// Makes rings + 1 rows of vertices from the +y pole to the -y pole. Each pole is a whole row of
// vertices at practically one point, so one of the two triangles in each cell touching a pole has
// next to no area. Both counts must be above zero.
TFixtureMesh Sphere(float radius, int rings, int segments) {
    TFixtureMesh m;
    const double pi = std::numbers::pi;
    for (int i = 0; i <= rings; ++i)
        for (int j = 0; j < segments; ++j) {
            const double theta = pi * i / rings;
            const double phi = 2 * pi * j / segments;
            m.vertices.push_back({static_cast<float>(radius * std::sin(theta) * std::cos(phi)),
                                  static_cast<float>(radius * std::cos(theta)),
                                  static_cast<float>(radius * std::sin(theta) * std::sin(phi))});
        }
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            // The remainder joins the last column to the first, as no vertex is repeated at the
            // seam. With 12 segments, i = 0 and j = 11 give a = 11, b = 0, c = 23 and d = 12.
            const unsigned a = i * segments + j, b = i * segments + (j + 1) % segments;
            const unsigned c = a + segments, d = b + segments;
            m.triangles.push_back({a, c, b});
            m.triangles.push_back({b, c, d});
        }
    return m;
}

// Takes the writer's name, which is not always the file extension: "stlb" belongs in a .stl file.
// An unknown name throws, so a mistyped case cannot pass as an empty file.
std::string ModelFileBytes(const TFixtureMesh& mesh, const std::string& format) {
    if (format == "obj") return Obj(mesh);
    if (format == "stl") return StlAscii(mesh);
    if (format == "stlb") return StlBinary(mesh);
    if (format == "ply") return Ply(mesh);
    if (format == "off") return Off(mesh);
    if (format == "gltf") return Gltf(mesh);
    if (format == "glb") return Glb(mesh);
    if (format == "dae") return Collada(mesh);
    if (format == "3mf") return ThreeMf(mesh);
    throw std::invalid_argument("no fixture writer for " + format);
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    // Binary mode keeps line ends and binary data unchanged on every platform. The stream is a
    // temporary, so it is flushed and closed at the end of this statement, before a test opens the
    // file.
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace dotforge::scenetest
