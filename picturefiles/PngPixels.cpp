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

// Fibonacci hashing into kSlots, from a 64-bit product: the 32-bit one put the 64 colours of
// coloured dots (each channel a multiple of 64) into 43 slots.
std::size_t SlotOf(std::uint32_t colour) {
    return static_cast<std::size_t>((std::uint64_t{colour} * 0x9E3779B97F4A7C15u) >> 54);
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
    bool HasAtFirstSlot(std::uint32_t colour) const { return slots_[SlotOf(colour)] == colour; }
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
    // Dots in colour change colour at nearly every pixel, which no branch on the last colours
    // predicts; a colour already in the set is nearly always in its first slot, which one does.
    for (std::size_t i = 0; i < pixels; ++i, bgr += 3) {
        const std::uint32_t colour = ColourAt(bgr);
        if (!set.HasAtFirstSlot(colour) && !set.Add(colour)) return false;
    }
    // Every pixel of the run is in the set now; its last two are the likeliest next.
    const std::uint8_t* lastPixel = bgr - 3;
    recent.last = ColourAt(lastPixel);
    recent.beforeLast = pixels > 1 ? ColourAt(lastPixel - 3) : recent.last;
    return true;
}

// Black-and-white rows (random dots) are told apart eight pixels at a time, three 64-bit words,
// with no branch on a pixel: every byte is 0 or 255, and within a pixel each byte equals the next.
class TBlackWhiteRows {
  public:
    explicit TBlackWhiteRows(int width) : width_(static_cast<std::size_t>(width)) {}

    // True if the row is black and white only; then notes which of the two it has.
    bool Take(const std::uint8_t* bgr) {
        if constexpr (std::endian::native != std::endian::little) return false;
        std::uint64_t bad = 0, any = 0, all = ~std::uint64_t{0};
        std::size_t x = 0;
        for (; x + 8 <= width_; x += 8, bgr += 24) {
            std::uint64_t w[3];
            std::memcpy(w, bgr, sizeof w);
            for (const std::uint64_t word : w) {
                bad |= word ^ ((word & kHighBits) >> 7) * 0xFF;
                any |= word;
                all &= word;
            }
            // Byte i against byte i + 1 where both are in one pixel.
            bad |= (w[0] ^ (w[0] >> 8 | w[1] << 56)) & 0xFFFF00FFFF00FFFF;
            bad |= (w[1] ^ (w[1] >> 8 | w[2] << 56)) & 0xFF00FFFF00FFFF00;
            bad |= (w[2] ^ w[2] >> 8) & 0x00FFFF00FFFF00FF;
            // A row in colour goes to the census at once instead of after a whole scan here.
            if (bad != 0) return false;
        }
        for (; x < width_; ++x, bgr += 3) {
            const std::uint8_t v = bgr[0];
            bad |= static_cast<std::uint64_t>((v != 0 && v != 0xFF) || bgr[1] != v || bgr[2] != v);
            any |= v;
            all &= v | ~std::uint64_t{0xFF};
        }
        if (bad != 0) return false;
        white_ = white_ || any != 0;
        black_ = black_ || all != ~std::uint64_t{0};
        return true;
    }

    void AddSeenTo(TColourSet& set) const {
        if (black_) set.Add(0);
        if (white_) set.Add(kWhite);
    }

  private:
    static constexpr std::uint64_t kHighBits = 0x8080808080808080;
    std::size_t width_;
    bool black_ = false;
    bool white_ = false;
};

// Stops early once this band or another one has found too many colours.
void ScanRows(const TBitmap& bitmap, int first, int last, TColourSet& set,
              std::atomic<bool>& tooMany) {
    const std::size_t width = static_cast<std::size_t>(bitmap.Width());
    std::vector<std::uint8_t> bgr(width * 3 + 1); // the slack of ColourAtWithSlack
    TRecentColours recent;
    const bool inPlace = bitmap.Format() == TPixelFormat::pf24bit;
    TBlackWhiteRows blackWhite(inPlace ? bitmap.Width() : 0);
    for (int y = first; y < last && !tooMany; ++y) {
        if (inPlace && blackWhite.Take(bitmap.Row(y).data())) continue;
        StoreRowBytes(bitmap, y, TChannelOrder::Bgr, bgr.data());
        for (std::size_t x = 0; x < width; x += kRunPixels) {
            if (!AddRun(&bgr[x * 3], std::min(kRunPixels, width - x), recent, set)) {
                tooMany = true;
                return;
            }
        }
    }
    blackWhite.AddSeenTo(set);
    if (set.Full()) tooMany = true;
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

// Random dots straight from the picture: a bit a pixel, leftmost in the high bit.
void PackBlackWhite(const std::uint8_t* bgr, int width, std::uint8_t* out) {
    const int whole = width / 8;
    for (int i = 0; i < whole; ++i, bgr += 24) {
        unsigned byte = 0;
        for (int k = 0; k < 8; ++k)
            byte = byte << 1 | static_cast<unsigned>(bgr[3 * k] != 0);
        out[i] = static_cast<std::uint8_t>(byte);
    }
    const int left = width - whole * 8;
    if (left == 0) return;
    unsigned byte = 0;
    for (int k = 0; k < left; ++k)
        byte |= static_cast<unsigned>(bgr[3 * k] != 0) << (7 - k);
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
    if (form_.colours == TPngColourForm::BlackWhite && bitmap_.Format() == TPixelFormat::pf24bit) {
        PackBlackWhite(bitmap_.Row(y).data(), width, out);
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
        for (int x = 0; x < width; ++x) {
            // Most colours sit in their first slot; only the others walk the chain.
            const std::uint32_t colour = ColourAt(&bgr_[3 * static_cast<std::size_t>(x)]);
            const std::size_t slot = SlotOf(colour);
            samples[x] = indices_[slots_[slot] == colour ? slot : FindSlot(slots_, colour)];
        }
        break;
    }
    case TPngColourForm::Rgb:
        break;
    }
    PackSamples(samples, out);
}

} // namespace dotforge
