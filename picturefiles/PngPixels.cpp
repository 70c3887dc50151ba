#include "PngPixels.h"

#include "RowBytes.h"
#include "TaskThreads.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>

namespace dotforge {

namespace {

constexpr std::size_t kMaxPaletteColours = 256;
// Twice as many slots as a palette's colours keeps the probe chains short.
constexpr std::size_t kSlots = 1024;
constexpr std::uint32_t kNoColour = 0xFFFFFFFF; // colours use 24 bits
constexpr std::uint32_t kWhite = 0xFFFFFF;

std::size_t SlotOf(std::uint32_t colour) {
    return (colour * 0x9E3779B1u) >> 22; // Fibonacci hashing into kSlots
}

std::uint32_t ColourAt(const std::uint8_t* bgr) {
    return std::uint32_t{bgr[2]} << 16 | std::uint32_t{bgr[1]} << 8 | bgr[0];
}

// ColourAt with one load: reads a byte past the pixel, so the row needs a byte of slack.
std::uint32_t ColourAtWithSlack(const std::uint8_t* bgr) {
    if constexpr (std::endian::native != std::endian::little) return ColourAt(bgr);
    std::uint32_t word = 0;
    std::memcpy(&word, bgr, sizeof word);
    return word & 0xFFFFFF;
}

bool IsGrey(std::uint32_t colour) {
    return (colour & 0xFF) == (colour >> 8 & 0xFF) && (colour & 0xFF) == colour >> 16;
}

// Open addressing over kSlots; the caller keeps the table from filling.
std::size_t FindSlot(const std::vector<std::uint32_t>& slots, std::uint32_t colour) {
    std::size_t slot = SlotOf(colour);
    while (slots[slot] != kNoColour && slots[slot] != colour)
        slot = (slot + 1) % kSlots;
    return slot;
}

// The distinct colours of some rows, until there are more than a palette holds.
class TColourSet {
  public:
    // False once there are too many.
    bool Add(std::uint32_t colour) {
        const std::size_t slot = FindSlot(slots_, colour);
        if (slots_[slot] == kNoColour) {
            slots_[slot] = colour;
            colours_.push_back(colour);
        }
        return colours_.size() <= kMaxPaletteColours;
    }
    bool Full() const { return colours_.size() > kMaxPaletteColours; }
    const std::vector<std::uint32_t>& Colours() const { return colours_; }

  private:
    std::vector<std::uint32_t> slots_ = std::vector<std::uint32_t>(kSlots, kNoColour);
    std::vector<std::uint32_t> colours_;
};

// The pixels scanned together before any branch: random dots would mispredict a branch per pixel.
constexpr std::size_t kRunPixels = 32;

// The last two distinct colours seen: textures repeat their neighbours, and black-and-white dots
// alternate between two colours, so these spare most pixels the table.
struct TRecentColours {
    std::uint32_t last = kNoColour;
    std::uint32_t beforeLast = kNoColour;

    bool AllAmong(const std::uint8_t* bgr, std::size_t pixels) const {
        unsigned others = 0;
        for (std::size_t i = 0; i < pixels; ++i, bgr += 3) {
            const std::uint32_t colour = ColourAtWithSlack(bgr);
            others |=
                static_cast<unsigned>(colour != last) & static_cast<unsigned>(colour != beforeLast);
        }
        return others == 0;
    }
};

// False once the set is full.
bool AddRun(const std::uint8_t* bgr, std::size_t pixels, TRecentColours& recent, TColourSet& set) {
    if (recent.AllAmong(bgr, pixels)) return true;
    for (std::size_t i = 0; i < pixels; ++i, bgr += 3) {
        const std::uint32_t colour = ColourAt(bgr);
        if (colour == recent.last || colour == recent.beforeLast) continue;
        recent.beforeLast = recent.last;
        recent.last = colour;
        if (!set.Add(colour)) return false;
    }
    return true;
}

// Stops early once this band or another one has found too many colours.
void ScanRows(const TBitmap& bitmap, int first, int last, TColourSet& set,
              std::atomic<bool>& tooMany) {
    const std::size_t width = static_cast<std::size_t>(bitmap.Width());
    std::vector<std::uint8_t> bgr(width * 3 + 1); // the slack of ColourAtWithSlack
    TRecentColours recent;
    for (int y = first; y < last && !tooMany; ++y) {
        StoreRowBytes(bitmap, y, TChannelOrder::Bgr, bgr.data());
        for (std::size_t x = 0; x < width; x += kRunPixels) {
            if (!AddRun(&bgr[x * 3], std::min(kRunPixels, width - x), recent, set)) {
                tooMany = true;
                return;
            }
        }
    }
}

int IndexBits(std::size_t colours) {
    if (colours <= 2) return 1;
    if (colours <= 4) return 2;
    if (colours <= 16) return 4;
    return 8;
}

TPngPixelForm FormOf(const std::vector<std::uint32_t>& colours) {
    TPngPixelForm form;
    const auto blackOrWhite = [](std::uint32_t c) { return c == 0 || c == kWhite; };
    if (std::all_of(colours.begin(), colours.end(), blackOrWhite)) {
        form.colours = TPngColourForm::BlackWhite;
        form.bitDepth = 1;
    } else if (std::all_of(colours.begin(), colours.end(), IsGrey)) {
        form.colours = TPngColourForm::Grey;
    } else {
        form.colours = TPngColourForm::Palette;
        form.bitDepth = IndexBits(colours.size());
        for (const std::uint32_t c : colours)
            form.palette.push_back(TDibColor{static_cast<std::uint8_t>(c & 0xFF),
                                             static_cast<std::uint8_t>(c >> 8 & 0xFF),
                                             static_cast<std::uint8_t>(c >> 16)});
    }
    return form;
}

} // namespace

std::size_t TPngPixelForm::RowBytes(int width) const {
    const std::size_t bits = static_cast<std::size_t>(width) * static_cast<std::size_t>(bitDepth) *
                             (colours == TPngColourForm::Rgb ? 3 : 1);
    return (bits + 7) / 8;
}

TPngPixelForm PngPixelFormOf(const TBitmap& bitmap, unsigned threads) {
    const std::size_t bands = std::min<std::size_t>(ThreadsOrAllCores(threads),
                                                    static_cast<std::size_t>(bitmap.Height()));
    std::vector<TColourSet> sets(bands);
    std::atomic<bool> tooMany{false};
    RunTasks(threads, bands, [&](std::size_t band) {
        const auto rowAt = [&](std::size_t b) {
            return static_cast<int>(b * static_cast<std::size_t>(bitmap.Height()) / bands);
        };
        ScanRows(bitmap, rowAt(band), rowAt(band + 1), sets[band], tooMany);
    });
    TColourSet all;
    for (const TColourSet& set : sets)
        for (const std::uint32_t colour : set.Colours())
            if (tooMany || !all.Add(colour)) return TPngPixelForm{};
    std::vector<std::uint32_t> colours = all.Colours();
    std::sort(colours.begin(), colours.end());
    return FormOf(colours);
}

TPngRowPacker::TPngRowPacker(const TBitmap& bitmap, const TPngPixelForm& form)
    : bitmap_(bitmap), form_(form), bgr_(static_cast<std::size_t>(bitmap.Width()) * 3) {
    if (form.colours != TPngColourForm::Palette) return;
    slots_.assign(kSlots, kNoColour);
    indices_.assign(kSlots, 0);
    for (std::size_t i = 0; i < form.palette.size(); ++i) {
        const TDibColor& c = form.palette[i];
        const std::uint32_t colour = std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
        const std::size_t slot = FindSlot(slots_, colour);
        slots_[slot] = colour;
        indices_[slot] = static_cast<std::uint8_t>(i);
    }
}

std::uint8_t TPngRowPacker::IndexOf(const std::uint8_t* bgr) const {
    return indices_[FindSlot(slots_, ColourAt(bgr))];
}

namespace {

// Leftmost pixel in the high bits, as PNG packs samples smaller than a byte; the last byte is
// padded with zeros. Whole bytes first, with the sample count known, so that the loop unrolls.
template <int Bits>
void PackSamplesOf(const std::uint8_t* samples, int width, std::uint8_t* out) {
    constexpr int kPerByte = 8 / Bits;
    const int whole = width / kPerByte;
    for (int i = 0; i < whole; ++i, samples += kPerByte) {
        unsigned byte = 0;
        for (int k = 0; k < kPerByte; ++k)
            byte = byte << Bits | samples[k];
        out[i] = static_cast<std::uint8_t>(byte);
    }
    const int left = width - whole * kPerByte;
    if (left == 0) return;
    unsigned byte = 0;
    for (int k = 0; k < kPerByte; ++k)
        byte = byte << Bits | (k < left ? samples[k] : 0u);
    out[whole] = static_cast<std::uint8_t>(byte);
}

} // namespace

void TPngRowPacker::PackSamples(const std::uint8_t* samples, std::uint8_t* out) const {
    const int width = bitmap_.Width();
    switch (form_.bitDepth) {
    case 1:
        PackSamplesOf<1>(samples, width, out);
        return;
    case 2:
        PackSamplesOf<2>(samples, width, out);
        return;
    case 4:
        PackSamplesOf<4>(samples, width, out);
        return;
    default:
        std::copy(samples, samples + width, out);
    }
}

void TPngRowPacker::Pack(int y, std::uint8_t* out) {
    const int width = bitmap_.Width();
    if (form_.colours == TPngColourForm::Rgb) {
        StoreRowBytes(bitmap_, y, TChannelOrder::Rgb, out);
        return;
    }
    StoreRowBytes(bitmap_, y, TChannelOrder::Bgr, bgr_.data());
    // One sample a pixel, in place in the first third of the row.
    std::uint8_t* samples = bgr_.data();
    switch (form_.colours) {
    case TPngColourForm::BlackWhite:
        for (int x = 0; x < width; ++x)
            samples[x] = bgr_[3 * static_cast<std::size_t>(x)] != 0;
        break;
    case TPngColourForm::Grey:
        for (int x = 0; x < width; ++x)
            samples[x] = bgr_[3 * static_cast<std::size_t>(x)];
        break;
    case TPngColourForm::Palette: {
        std::uint32_t previous = kNoColour;
        std::uint8_t index = 0;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* pixel = &bgr_[3 * static_cast<std::size_t>(x)];
            if (ColourAt(pixel) != previous) {
                previous = ColourAt(pixel);
                index = IndexOf(pixel);
            }
            samples[x] = index;
        }
        break;
    }
    case TPngColourForm::Rgb:
        break;
    }
    PackSamples(samples, out);
}

} // namespace dotforge
