/*
 * Checks that DecodePlainPng reads plain 8-bit grey and RGB files to the exact pixels, and hands
 * back nothing for files that libpng is to deal with. Pictures start as recipes of noise, are
 * written as PNG files, and are decoded either as they are or after a change. For a change the
 * file is taken apart into chunks, altered and assembled again with fresh checksums, so that the
 * intended flaw is the only one. Broken checksums are therefore made on the finished bytes
 * instead. A picture over the limits is the one case that must throw.
 */
#include "PngPlainReader.h"

#include "testpictures/LibraryWriters.h"

#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <functional>
#include <string>
#include <vector>

namespace dotforge::testing {
namespace {

const TPictureLimits kLimits{};

// Noise, so that neighbouring bytes differ in every way the filters look at, ties included.
TPngRecipe Recipe(int colourType, int width, int height, int filters = -1) {
    // One byte a sample: this helper serves 8-bit grey and RGB, and other kinds spell out their
    // own recipes.
    const int channels = colourType == PNG_COLOR_TYPE_RGB ? 3 : 1;
    TPngRecipe recipe{.width = width, .height = height, .colourType = colourType};
    recipe.filters = filters;
    // A fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::uint32_t seed = 12345;
    for (int y = 0; y < height; ++y) {
        recipe.rows.emplace_back();
        for (int i = 0; i < width * channels; ++i) {
            // Unsigned arithmetic wraps at 2^32, which the generator relies on. Its lowest bits
            // repeat after a few steps, so the byte is taken from bit 16 upwards.
            seed = seed * 1103515245u + 12345u;
            recipe.rows.back().push_back(static_cast<std::uint8_t>(seed >> 16));
        }
    }
    return recipe;
}

void ExpectPixelsOf(const TPngRecipe& recipe, const TBitmap& bitmap, const std::string& where) {
    // The sizes are asserted first, so that the loops below stay inside the bitmap. A failed
    // assertion leaves this helper only; the calling test goes on.
    ASSERT_EQ(bitmap.Width(), recipe.width) << where;
    ASSERT_EQ(bitmap.Height(), recipe.height) << where;
    const bool grey = recipe.colourType == PNG_COLOR_TYPE_GRAY;
    for (int y = 0; y < recipe.height; ++y)
        for (int x = 0; x < recipe.width; ++x) {
            const std::uint8_t* p = recipe.rows[y].data() + (grey ? x : 3 * x);
            // PNG stores red first and TDibColor blue first: the RGB bytes 10, 20, 30 are expected
            // as {30, 20, 10}.
            const TDibColor expected =
                grey ? TDibColor{p[0], p[0], p[0]} : TDibColor{p[2], p[1], p[0]};
            ASSERT_EQ(bitmap.GetColor(x, y), expected) << where << " at " << x << ", " << y;
        }
}

// A chunk without its length and checksum, which Assembled works out again from these two fields.
struct TChunk {
    std::string type;
    TBytes data;
};

std::uint32_t BigEndian(const std::uint8_t* bytes) {
    // Each of the shifted bytes is widened first, as a byte of 0x80 or more shifted by 24 would
    // not fit a signed int. The bytes 0, 0, 1, 44 give 300.
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
           std::uint32_t{bytes[2]} << 8 | bytes[3];
}

std::vector<TChunk> Chunks(const TBytes& png) {
    std::vector<TChunk> chunks;
    // Starts after the 8-byte signature. The 12 bytes are the length, type and checksum around the
    // data, so a 13-byte IHDR puts the next chunk at 8 + 12 + 13 = 33. Expects a well-formed file,
    // since the lengths are taken as they stand.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = BigEndian(&png[at]);
        chunks.push_back({std::string(png.begin() + at + 4, png.begin() + at + 8),
                          TBytes(png.begin() + at + 8, png.begin() + at + 8 + length)});
        at += 12 + length;
    }
    return chunks;
}

// The chunks as a file, each with a good checksum.
TBytes Assembled(const std::vector<TChunk>& chunks) {
    TBytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto put32 = [&out](std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            out.push_back(static_cast<std::uint8_t>(value >> shift));
    };
    for (const TChunk& chunk : chunks) {
        put32(static_cast<std::uint32_t>(chunk.data.size()));
        // The checksum covers the type and the data but not the length, so it starts here.
        const std::size_t typeAt = out.size();
        out.insert(out.end(), chunk.type.begin(), chunk.type.end());
        out.insert(out.end(), chunk.data.begin(), chunk.data.end());
        put32(static_cast<std::uint32_t>(
            crc32(0, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt))));
    }
    return out;
}

std::size_t IndexOf(const std::vector<TChunk>& chunks, const std::string& type) {
    for (std::size_t i = 0; i < chunks.size(); ++i)
        if (chunks[i].type == type) return i;
    // Marks the test as failed without stopping it; the caller carries on with the first chunk.
    ADD_FAILURE() << "no " << type;
    return 0;
}

// The one IDAT's data cut into chunks of `bytes`, with `between` after the first when given.
std::vector<TChunk> SplitData(std::vector<TChunk> chunks, std::size_t bytes,
                              const TChunk* between = nullptr) {
    const std::size_t at = IndexOf(chunks, "IDAT");
    // A copy, because the chunk that owns the data is erased next.
    const TBytes data = chunks[at].data;
    chunks.erase(chunks.begin() + static_cast<std::ptrdiff_t>(at));
    std::vector<TChunk> pieces;
    // Seventeen bytes cut by 7 give pieces of 7, 7 and 3. `bytes` must not be zero, or the loop
    // would not advance.
    for (std::size_t from = 0; from < data.size(); from += bytes) {
        pieces.push_back({"IDAT", TBytes(data.begin() + static_cast<std::ptrdiff_t>(from),
                                         data.begin() + static_cast<std::ptrdiff_t>(
                                                            std::min(data.size(), from + bytes)))});
        // True once only, as adding the extra chunk raises the count to two. It interrupts the
        // data only if a second piece follows.
        if (between && pieces.size() == 1) pieces.push_back(*between);
    }
    // Put back where the one IDAT stood, so the chunks around it keep their order.
    chunks.insert(chunks.begin() + static_cast<std::ptrdiff_t>(at), pieces.begin(), pieces.end());
    return chunks;
}

// The filtered rows changed by `change`, then deflated again into the one IDAT.
std::vector<TChunk> WithRows(std::vector<TChunk> chunks, std::size_t rowsBytes,
                             const std::function<void(TBytes&)>& change) {
    TChunk& data = chunks[IndexOf(chunks, "IDAT")];
    // zlib's uncompress needs room for the whole result up front, so the caller has to know the
    // size of the filtered rows.
    TBytes rows(rowsBytes);
    uLongf size = rows.size();
    EXPECT_EQ(uncompress(rows.data(), &size, data.data.data(), data.data.size()), Z_OK);
    change(rows);
    // `change` may have resized the rows, so their size is read afresh. The buffer gets the
    // worst-case size, then is trimmed to what compress wrote. The new stream carries a matching
    // checksum of its own.
    data.data.resize(compressBound(rows.size()));
    uLongf packed = data.data.size();
    EXPECT_EQ(compress(data.data.data(), &packed, rows.data(), rows.size()), Z_OK);
    data.data.resize(packed);
    return chunks;
}

// Every filter, alone and mixed as libpng picks them, on shapes where the first pixel's bytes are
// the whole row, part of it, or a small part.
TEST(PngPlainReader, UndoesEveryFilterOfGreyAndRgbRows) {
    const int filters[] = {PNG_FILTER_NONE, PNG_FILTER_SUB,   PNG_FILTER_UP,
                           PNG_FILTER_AVG,  PNG_FILTER_PAETH, PNG_ALL_FILTERS};
    const std::pair<int, int> sizes[] = {{1, 1}, {1, 6}, {2, 3}, {13, 7}, {64, 9}};
    for (const int colourType : {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_RGB})
        for (const int filter : filters)
            for (const auto& [width, height] : sizes) {
                const TPngRecipe recipe = Recipe(colourType, width, height, filter);
                const std::string where = "colour type " + std::to_string(colourType) +
                                          ", filters " + std::to_string(filter) + ", " +
                                          std::to_string(width) + " x " + std::to_string(height);
                const std::optional<TBitmap> bitmap = DecodePlainPng(WriteTestPng(recipe), kLimits);
                // Stops the test here, before the empty optional would be dereferenced below.
                ASSERT_TRUE(bitmap) << where;
                EXPECT_EQ(bitmap->Format(), colourType == PNG_COLOR_TYPE_GRAY
                                                ? TPixelFormat::pf8bit
                                                : TPixelFormat::pf24bit)
                    << where;
                ExpectPixelsOf(recipe, *bitmap, where);
            }
}

// What a plain file may also hold: its data in many chunks, ancillary chunks anywhere outside
// the data, a suggested palette in an RGB file.
TEST(PngPlainReader, ReadsTheDataAcrossChunksAndSkipsAncillaryOnes) {
    const TPngRecipe recipe = Recipe(PNG_COLOR_TYPE_RGB, 21, 11);
    // With 7 bytes a chunk, the compressed stream breaks at places that mean nothing to the
    // inflater.
    std::vector<TChunk> chunks = SplitData(Chunks(WriteTestPng(recipe)), 7);
    // Behind IHDR, which has to come first, and ahead of the data.
    chunks.insert(chunks.begin() + 1, {{"PLTE", {1, 2, 3}}, {"tEXt", {'a', 0, 'b'}}});
    // Just before IEND. The small first letter marks an unknown chunk as ancillary, so a reader
    // may skip it.
    chunks.insert(chunks.end() - 1, TChunk{"zzZz", {9}});
    const std::optional<TBitmap> bitmap = DecodePlainPng(Assembled(chunks), kLimits);
    ASSERT_TRUE(bitmap);
    ExpectPixelsOf(recipe, *bitmap, "split");
}

struct TLeftToLibpng {
    const char* name;
    // A function, so that a case's file is built only when its turn comes.
    std::function<TBytes()> file;
};

TBytes Changed(const TPngRecipe& recipe, const std::function<void(std::vector<TChunk>&)>& change) {
    std::vector<TChunk> chunks = Chunks(WriteTestPng(recipe));
    change(chunks);
    return Assembled(chunks);
}

// The zlib header of the data made to declare a window of 2^bits bytes, with its check bits.
void DeclareWindow(std::vector<TChunk>& chunks, int bits) {
    TBytes& data = chunks[IndexOf(chunks, "IDAT")].data;
    // The high four bits hold bits - 8 and the low four the method, 8 for deflate: 9 bits give
    // 0x18.
    data[0] = static_cast<std::uint8_t>((bits - 8) << 4 | 8);
    // Clears the five check bits and keeps the three flag bits above them.
    data[1] = static_cast<std::uint8_t>(data[1] & 0xE0);
    // The two bytes, read as one big-endian number, must be a multiple of 31. For 0x18 and 0x80
    // that is 6272, with remainder 10, so 21 is added to reach 6293 = 31 * 203. The outer
    // remainder turns 31 into 0 when nothing is missing.
    data[1] = static_cast<std::uint8_t>(data[1] + (31 - (data[0] * 256 + data[1]) % 31) % 31);
}

TBytes WithBrokenChecksum(const std::string& type) {
    // Changed on the raw bytes, since Assembled would put the checksum right again.
    TBytes png = WriteTestPng(Recipe(PNG_COLOR_TYPE_GRAY, 9, 4));
    std::size_t at = 8;
    // The type must be present in the file, as nothing else ends this walk.
    while (std::string(png.begin() + at + 4, png.begin() + at + 8) != type)
        at += 12 + BigEndian(&png[at]);
    // The checksum follows the 8 bytes of length and type and the data; this flips the lowest bit
    // of its last byte.
    png[at + 8 + BigEndian(&png[at]) + 3] ^= 1;
    return png;
}

// A stream that declares a small window, as libpng writes for small pictures, holds any picture
// that fits in it.
TEST(PngPlainReader, TakesASmallWindowThatHoldsTheWholePicture) {
    // With the filter bytes the rows take 240 bytes, so no match in the stream can reach back
    // further than the window declared below.
    const TPngRecipe recipe = Recipe(PNG_COLOR_TYPE_GRAY, 15, 15);
    std::vector<TChunk> chunks = Chunks(WriteTestPng(recipe));
    DeclareWindow(chunks, 8); // 256 bytes: the 16 x 15 bytes of rows fit
    const std::optional<TBitmap> bitmap = DecodePlainPng(Assembled(chunks), kLimits);
    ASSERT_TRUE(bitmap);
    ExpectPixelsOf(recipe, *bitmap, "small window");
}

// Files of other kinds, and plain files that are not perfectly formed, go to libpng, whose
// conversions and messages hold for them.
TEST(PngPlainReader, LeavesOtherKindsAndFlawedFilesToLibpng) {
    const TPngRecipe grey = Recipe(PNG_COLOR_TYPE_GRAY, 9, 4);
    // A filter byte and nine pixels in each of four rows, 40 bytes.
    const std::size_t greyRows = (9 + 1) * 4;
    // These are written unaltered, so it is their kind that has to turn them away.
    const TPngRecipe otherKinds[] = {
        {.width = 2,
         .height = 1,
         .colourType = PNG_COLOR_TYPE_PALETTE,
         .palette = {{1, 2, 3}, {4, 5, 6}},
         .rows = {{0, 1}}},
        {.width = 1,
         .height = 1,
         .colourType = PNG_COLOR_TYPE_GRAY,
         .bitDepth = 16,
         .rows = {{1, 2}}},
        {.width = 1, .height = 1, .colourType = PNG_COLOR_TYPE_GRAY_ALPHA, .rows = {{7, 9}}},
        {.width = 2,
         .height = 1,
         .colourType = PNG_COLOR_TYPE_GRAY,
         .bitDepth = 4,
         .rows = {{0x1F}}},
    };
    for (const TPngRecipe& recipe : otherKinds)
        EXPECT_FALSE(DecodePlainPng(WriteTestPng(recipe), kLimits))
            << "colour type " << recipe.colourType << ", bit depth " << recipe.bitDepth;
    const TLeftToLibpng cases[] = {
        {"interlaced",
         [] {
             TPngRecipe recipe = Recipe(PNG_COLOR_TYPE_GRAY, 9, 9);
             recipe.interlaced = true;
             return WriteTestPng(recipe);
         }},
        {"header checksum", [] { return WithBrokenChecksum("IHDR"); }},
        {"data checksum", [] { return WithBrokenChecksum("IDAT"); }},
        {"end checksum", [] { return WithBrokenChecksum("IEND"); }},
        {"cut short",
         [&] {
             TBytes png = WriteTestPng(grey);
             // IEND takes 12 bytes, so the cut also removes 8 bytes of the chunk before it.
             png.resize(png.size() - 20);
             return png;
         }},
        {"no end", [&] { return Changed(grey, [](auto& chunks) { chunks.pop_back(); }); }},
        {"palette in a grey file",
         [&] {
             // The palette is well formed and ahead of the data; only the grey colour type forbids
             // it.
             return Changed(grey, [](auto& c) { c.insert(c.begin() + 1, {"PLTE", {1, 2, 3}}); });
         }},
        {"empty palette",
         [] {
             return Changed(Recipe(PNG_COLOR_TYPE_RGB, 3, 2), [](auto& c) {
                 c.insert(c.begin() + 1, {"PLTE", {}});
             });
         }},
        {"palette not in threes",
         [] {
             return Changed(Recipe(PNG_COLOR_TYPE_RGB, 3, 2), [](auto& c) {
                 c.insert(c.begin() + 1, {"PLTE", {1, 2, 3, 4}});
             });
         }},
        {"data beyond the window the stream declares",
         [] {
             // 40 x 40 x 3 bytes of rows, more than a 512-byte window.
             return Changed(Recipe(PNG_COLOR_TYPE_RGB, 40, 40),
                            [](auto& c) { DeclareWindow(c, 9); });
         }},
        {"palette after the data",
         [] {
             return Changed(Recipe(PNG_COLOR_TYPE_RGB, 3, 2), [](auto& c) {
                 c.insert(c.end() - 1, {"PLTE", {1, 2, 3}});
             });
         }},
        {"unknown critical chunk",
         [&] { return Changed(grey, [](auto& c) {
                   // The capital first letter marks the chunk as critical, so unlike "zzZz" above
                   // it may not be skipped.
                   c.insert(c.begin() + 1, {"ABCD", {1}});
               }); }},
        {"chunk name not letters",
         [&] { return Changed(grey, [](auto& c) {
                   // The small first letter would let the chunk be skipped, which leaves the digit
                   // as the reason to refuse it.
                   c.insert(c.begin() + 1, {"ab1d", {1}});
               }); }},
        {"data interrupted",
         [&] {
             // A text chunk is welcome elsewhere; here it stands between two IDAT chunks, which
             // must follow one another directly.
             const TChunk text{"tEXt", {'a', 0, 'b'}};
             return Assembled(SplitData(Chunks(WriteTestPng(grey)), 5, &text));
         }},
        {"unknown filter type",
         [&] {
             // Rows are 10 bytes long, so byte 10 is the second row's filter type. PNG defines
             // types 0 to 4.
             return Assembled(WithRows(Chunks(WriteTestPng(grey)), greyRows,
                                       [](TBytes& rows) { rows[10] = 5; }));
         }},
        {"too little data",
         [&] {
             // The stream is complete and its checksum right; it is only one byte short of the 40
             // the header calls for.
             return Assembled(WithRows(Chunks(WriteTestPng(grey)), greyRows,
                                       [](TBytes& rows) { rows.resize(rows.size() - 1); }));
         }},
    };
    for (const TLeftToLibpng& c : cases)
        EXPECT_FALSE(DecodePlainPng(c.file(), kLimits)) << c.name;
}

// The file's IHDR made to declare a picture of 2^30 x 2^30 pixels.
void DeclareHuge(std::vector<TChunk>& chunks) {
    // IHDR starts with the width and then the height, four big-endian bytes each; 0x40 followed by
    // three zeros is 2^30.
    TBytes& header = chunks[IndexOf(chunks, "IHDR")].data;
    for (const int at : {0, 4})
        header[at] = 0x40, header[at + 1] = header[at + 2] = header[at + 3] = 0;
}

// As on libpng's path, the limits are checked once the chunks before the data are read: a flaw
// there is reported as libpng reports it, whatever size the header declares.
TEST(PngPlainReader, ChecksTheLimitsOnceTheChunksAreRead) {
    const TPngRecipe grey = Recipe(PNG_COLOR_TYPE_GRAY, 9, 4);
    // Assembled gives the altered header a good checksum, so the size is all there is to object
    // to, and it throws instead of returning nothing.
    EXPECT_THROW(DecodePlainPng(Changed(grey, DeclareHuge), kLimits), EDecodeError);
    const TBytes cutAfterHeader = Changed(grey, [](std::vector<TChunk>& chunks) {
        DeclareHuge(chunks);
        // Keeps IHDR alone, so the file ends before any data. The missing chunks must be noticed
        // ahead of the size, giving an empty result and no exception.
        chunks.resize(1);
    });
    EXPECT_FALSE(DecodePlainPng(cutAfterHeader, kLimits));
}

} // namespace
} // namespace dotforge::testing
