#include "ModelFault.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <string_view>
#include <utility>

namespace dotforge::scene {
namespace {

// Enough for a binary STL's header and count, and for the XML prologue before a COLLADA root.
constexpr std::size_t kHeadSize = 512;
// A zip's end record (22 bytes) comes within its longest comment of the end.
constexpr std::size_t kTailSize = 22 + 65535;

struct TFileView {
    std::string head;
    std::string tail;
    std::uintmax_t size;
};

std::uint32_t LittleEndian32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= std::uint32_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
    return value;
}

// A binary glTF states its whole length right after its mark and version.
bool GlbCutShort(const TFileView& file) {
    return file.size < 12 || LittleEndian32(file.head, 8) > file.size;
}

// A zip (3MF) ends with the record that lists its members.
bool ZipCutShort(const TFileView& file) {
    return file.tail.find(std::string_view("PK\x05\x06", 4)) == std::string::npos;
}

bool PlyCutShort(const TFileView& file) {
    return file.head.find("end_header") == std::string::npos && file.size < kHeadSize;
}

// The kinds whose files open with a mark of their own.
struct TMarkedKind {
    std::string_view extension;
    std::string_view mark;
    bool (*cutShort)(const TFileView&);
};

constexpr std::array<TMarkedKind, 3> kMarkedKinds{{
    {".glb", "glTF", GlbCutShort},
    {".3mf", std::string_view("PK\x03\x04", 4), ZipCutShort},
    {".ply", "ply", PlyCutShort},
}};

// The text kinds: a NUL byte among their first bytes says the file is of another kind.
constexpr std::array<std::string_view, 4> kTextKinds{".obj", ".gltf", ".off", ".dae"};

bool Contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

TModelFault Judge(const TFileView& file, const std::string& extension) {
    if (file.size == 0) return TModelFault::Empty;
    for (const TMarkedKind& kind : kMarkedKinds)
        if (extension == kind.extension) {
            if (!file.head.starts_with(kind.mark)) return TModelFault::UnknownKind;
            return kind.cutShort(file) ? TModelFault::Truncated : TModelFault::Damaged;
        }
    // A text STL ends with its closing line; a binary one has no mark to go by.
    if (extension == ".stl" && file.head.starts_with("solid") && !Contains(file.head, {"\0", 1}))
        return Contains(file.tail, "endsolid") ? TModelFault::Damaged : TModelFault::Truncated;
    if (extension == ".dae" && Contains(file.head, "<COLLADA") &&
        !Contains(file.tail, "</COLLADA>"))
        return TModelFault::Truncated;
    if (std::find(kTextKinds.begin(), kTextKinds.end(), extension) != kTextKinds.end())
        return Contains(file.head, {"\0", 1}) ? TModelFault::UnknownKind : TModelFault::Damaged;
    return extension == ".stl" ? TModelFault::Damaged : TModelFault::UnknownKind;
}

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

TModelFault FaultOfRefusedBytes(std::span<const std::byte> bytes, const std::string& extension) {
    const auto part = [&bytes](std::size_t from, std::size_t size) {
        return std::string(reinterpret_cast<const char*>(bytes.data()) + from, size);
    };
    const std::size_t tailSize = std::min(bytes.size(), kTailSize);
    return Judge(TFileView{part(0, std::min(bytes.size(), kHeadSize)),
                           part(bytes.size() - tailSize, tailSize), bytes.size()},
                 Lowered(extension));
}

TModelFault FaultOfRefusedFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return TModelFault::NotOpened;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    std::ifstream file(path, std::ios::binary);
    if (error || !file) return TModelFault::NotOpened;
    std::string head(static_cast<std::size_t>(std::min<std::uintmax_t>(size, kHeadSize)), '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    const std::uintmax_t tailSize = std::min<std::uintmax_t>(size, kTailSize);
    std::string tail(static_cast<std::size_t>(tailSize), '\0');
    file.seekg(static_cast<std::streamoff>(size - tailSize));
    file.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    if (!file) return TModelFault::NotOpened;
    return Judge(TFileView{std::move(head), std::move(tail), size},
                 Lowered(path.extension().string()));
}

} // namespace dotforge::scene
