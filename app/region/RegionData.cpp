/*
 * Converts a window region between its in-memory rectangles and the Mask2 byte block, and builds
 * such a region from rows of pixel runs. A block is a 4-byte count N followed by N bytes: a
 * 32-byte header, then 16 bytes per rectangle. ReadMask2 checks the sizes from the outside in
 * before it reads any rectangle, and every mismatch leaves through Refuse as an EMask2Error.
 * WriteMask2 puts out the same fields in the same order, so a change to the layout has to be made
 * on both sides.
 */
#include "region/RegionData.h"

#include <algorithm>
#include <string>

namespace dotforge {

namespace {

constexpr std::size_t kCountBytes = 4;
constexpr std::size_t kHeaderBytes = 32;
constexpr std::size_t kRectBytes = 16;
constexpr std::uint32_t kRectanglesType = 1;

// Callers have checked that offset + 4 lies within the bytes.
std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    // The lowest byte comes first, whatever the byte order of the machine. Each byte is widened to
    // unsigned before its shift, because a plain byte would become a signed int, which << 24 could
    // overflow.
    return std::uint32_t{bytes[offset]} | std::uint32_t{bytes[offset + 1]} << 8 |
           std::uint32_t{bytes[offset + 2]} << 16 | std::uint32_t{bytes[offset + 3]} << 24;
}

// Coordinates may be negative: the bytes FF FF FF FF read as -1.
std::int32_t ReadI32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::int32_t>(ReadU32(bytes, offset));
}

TRegionRect ReadRect(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return {ReadI32(bytes, offset), ReadI32(bytes, offset + 4), ReadI32(bytes, offset + 8),
            ReadI32(bytes, offset + 12)};
}

void WriteU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void WriteRect(std::vector<std::uint8_t>& out, const TRegionRect& rect) {
    for (std::int32_t value : {rect.Left, rect.Top, rect.Right, rect.Bottom})
        WriteU32(out, static_cast<std::uint32_t>(value));
}

[[noreturn]] void Refuse(const std::string& why) {
    throw EMask2Error("Invalid Mask2 block: " + why);
}

// Checks the header against the bytes that follow it and returns the rectangle count.
std::size_t CheckedRectCount(std::span<const std::uint8_t> data) {
    // This comes first because the reads below need the full header, and the unsigned subtraction
    // of its size would wrap round on shorter data.
    if (data.size() < kHeaderBytes)
        Refuse("its " + std::to_string(data.size()) + " bytes cannot hold the 32-byte header");
    if (ReadU32(data, 0) != kHeaderBytes) Refuse("the header size is not 32");
    if (ReadU32(data, 4) != kRectanglesType) Refuse("the region type is not 1 (rectangles)");
    const std::uint32_t count = ReadU32(data, 8);
    const std::uint32_t dataSize = ReadU32(data, 12);
    // Compare by division so that a huge count cannot overflow the product.
    if (count != (data.size() - kHeaderBytes) / kRectBytes ||
        (data.size() - kHeaderBytes) % kRectBytes != 0)
        Refuse("the rectangle count " + std::to_string(count) + " does not fit its " +
               std::to_string(data.size() - kHeaderBytes) + " bytes of rectangles");
    // The count has been matched to the bytes really present by now, so this product stays small.
    // With 2 rectangles the field must hold 32.
    if (dataSize != count * kRectBytes)
        Refuse("the rectangle data size " + std::to_string(dataSize) + " is not 16 x " +
               std::to_string(count));
    return count;
}

} // namespace

std::optional<TRegionData> ReadMask2(std::span<const std::uint8_t> block) {
    if (block.size() < kCountBytes) Refuse("it is shorter than its 4-byte count");
    const std::uint32_t byteCount = ReadU32(block, 0);
    const std::span<const std::uint8_t> data = block.subspan(kCountBytes);
    if (byteCount != data.size())
        Refuse("its byte count " + std::to_string(byteCount) + " does not match the " +
               std::to_string(data.size()) + " bytes that follow");
    // A count of 0 means no region at all. That differs from a header with 0 rectangles (N = 32),
    // which yields a region whose list is empty.
    if (byteCount == 0) return std::nullopt;

    const std::size_t count = CheckedRectCount(data);
    TRegionData region;
    region.Bounds = ReadRect(data, 16);
    region.Rects.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const TRegionRect rect = ReadRect(data, kHeaderBytes + i * kRectBytes);
        // Rectangles of zero width or height pass; only reversed edges are refused. The exception
        // discards the rectangles read so far, so a caller never gets part of a region.
        if (rect.Right < rect.Left || rect.Bottom < rect.Top)
            Refuse("rectangle " + std::to_string(i) + " is inverted");
        region.Rects.push_back(rect);
    }
    return region;
}

std::vector<std::uint8_t> WriteMask2(const std::optional<TRegionData>& region) {
    std::vector<std::uint8_t> out;
    if (!region) {
        WriteU32(out, 0); // no region
        return out;
    }
    const auto count = static_cast<std::uint32_t>(region->Rects.size());
    const std::uint32_t dataSize = count * kRectBytes;
    // N counts the header and the rectangles but not its own 4 bytes: 2 rectangles give N = 64 in
    // a block of 68 bytes.
    WriteU32(out, kHeaderBytes + dataSize); // byte count N
    WriteU32(out, kHeaderBytes);            // header size
    WriteU32(out, kRectanglesType);         // type
    WriteU32(out, count);                   // number of rectangles
    WriteU32(out, dataSize);                // size of the rectangle data
    WriteRect(out, region->Bounds);         // bounding rectangle
    for (const TRegionRect& rect : region->Rects)
        WriteRect(out, rect);
    return out;
}

// Joins neighbouring rows with identical runs into one band, so a straight-sided shape needs few
// rectangles. With top 5 and rows A, A, B, the runs of A span 5 to 7 and those of B 7 to 8, the
// bottom edge being exclusive.
TRegionData RegionFromRows(const std::vector<std::vector<TPixelRun>>& rows, std::int32_t top) {
    TRegionData region;
    const auto addBand = [&region](const std::vector<TPixelRun>& runs, std::int32_t bandTop,
                                   std::int32_t bandBottom) {
        for (const TPixelRun& run : runs)
            region.Rects.push_back({run.Left, bandTop, run.Right, bandBottom});
    };
    std::size_t bandStart = 0;
    // Runs one step past the last row, because a band is written only when the row after it
    // differs or the rows end. With no rows the body is never entered.
    for (std::size_t row = 1; row <= rows.size(); ++row) {
        if (row < rows.size() && rows[row] == rows[bandStart]) continue;
        addBand(rows[bandStart], top + static_cast<std::int32_t>(bandStart),
                top + static_cast<std::int32_t>(row));
        bandStart = row;
    }
    // Rows without runs add no rectangles, and front() below needs at least one.
    if (region.Rects.empty()) return region;
    region.Bounds = region.Rects.front();
    // Top needs no update: bands are added from the top down, so the first rectangle already has
    // the smallest one.
    for (const TRegionRect& rect : region.Rects) {
        region.Bounds.Left = std::min(region.Bounds.Left, rect.Left);
        region.Bounds.Right = std::max(region.Bounds.Right, rect.Right);
        region.Bounds.Bottom = std::max(region.Bounds.Bottom, rect.Bottom);
    }
    return region;
}

} // namespace dotforge
