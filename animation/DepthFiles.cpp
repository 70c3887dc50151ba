/*
 * Serves still pictures as depth frames, either from a given list or from names numbered by a
 * printf-like pattern. NumberedFiles parses the pattern once, then builds names for rising numbers
 * until one does not exist; the resulting list can go to DepthFiles. There the next path is handed
 * out in order, but the picture is loaded when the returned function is called, so that several
 * threads can load at once.
 */
#include "animation/DepthFrames.h"

#include "picturefiles/PictureFiles.h"

#include <stdexcept>

namespace dotforge::animation {
namespace {

namespace fs = std::filesystem;

class TDepthFiles : public IDepthFrames {
  public:
    explicit TDepthFiles(std::vector<fs::path> files) : files_(std::move(files)) {}

    int Count() const override { return static_cast<int>(files_.size()); }

    std::string Describe(int index) const override {
        return "frame " + std::to_string(index) + " (" + files_.at(index).string() + ")";
    }

    std::function<TPicture()> Next() override {
        // Copied, so the returned function does not depend on this object or its vector. Asking
        // past the last file throws from at().
        const fs::path file = files_.at(next_++);
        return [file] {
            try {
                return LoadPictureFile(file);
            } catch (const EPictureFileError& error) {
                // Most messages end in their reason already.
                const std::string what = error.what();
                // An empty reason is found in whatever text it is sought, so no empty brackets are
                // added.
                const bool told = what.find(error.Reason()) != std::string::npos;
                throw std::runtime_error("cannot read depth map: " + what +
                                         (told ? "" : " (" + error.Reason() + ")"));
            }
        };
    }

  private:
    std::vector<fs::path> files_;
    std::size_t next_ = 0;
};

struct TPattern {
    std::string before;
    std::string after;
    // 0 stands for no padding.
    int width = 0;
    bool zeros = false;
};

std::string Unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // "50%%" becomes "50%": the first sign is copied and the second skipped.
        if (text[i] == '%') ++i; // "%%", checked by ParsePattern
    }
    return out;
}

// One "%d", "%3d" or "%03d"; "%%" stands for a percent sign.
TPattern ParsePattern(const std::string& pattern) {
    const auto refuse = [&] {
        throw std::invalid_argument(
            "'" + pattern +
            "': a frame pattern needs exactly one number field such as %d or %03d (%% for a "
            "percent sign)");
    };
    std::size_t field = std::string::npos;
    std::size_t fieldEnd = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            ++i;
            continue;
        }
        // For "f%03d", i is 1 and end moves from 2 to 4, where the 'd' stands. That gives field 1,
        // fieldEnd 5 and the digits "03": width 3, padded with zeros.
        std::size_t end = i + 1;
        while (end < pattern.size() && pattern[end] >= '0' && pattern[end] <= '9')
            ++end;
        // Also refuses a second field. The limit of 4 counts the percent sign and up to three
        // digits, so the width is at most 999 and std::stoi cannot overflow.
        if (field != std::string::npos || end >= pattern.size() || pattern[end] != 'd' ||
            end - i > 4)
            refuse();
        field = i;
        fieldEnd = end + 1;
        i = end;
    }
    if (field == std::string::npos) refuse();
    TPattern parsed{Unescaped(pattern.substr(0, field)), Unescaped(pattern.substr(fieldEnd))};
    const std::string digits = pattern.substr(field + 1, fieldEnd - field - 2);
    parsed.zeros = !digits.empty() && digits[0] == '0';
    parsed.width = digits.empty() ? 0 : std::stoi(digits);
    return parsed;
}

fs::path NameOf(const TPattern& pattern, int number) {
    // The minus sign is cut from the text rather than the number negated, which would overflow for
    // the smallest int.
    std::string digits = std::to_string(number);
    const bool negative = number < 0;
    if (negative) digits.erase(0, 1);
    const int sign = negative ? 1 : 0;
    // The sign counts towards the width, as in printf: -5 gives "-05" for "%03d" and " -5" for
    // "%3d".
    const auto padding = static_cast<std::size_t>(
        std::max(0, pattern.width - sign - static_cast<int>(digits.size())));
    // Appended piece by piece: GCC 12 at -O3 reports a false -Wrestrict on a chain of
    // std::string additions here.
    std::string name = pattern.before;
    if (!pattern.zeros) name.append(padding, ' ');
    if (negative) name += '-';
    if (pattern.zeros) name.append(padding, '0');
    name += digits;
    name += pattern.after;
    return name;
}

} // namespace

// Also true for a name with just "%%", which ParsePattern then refuses for want of a number field.
bool IsFramePattern(const std::string& name) {
    return name.find('%') != std::string::npos;
}

std::vector<fs::path> NumberedFiles(const std::string& pattern, int start) {
    const TPattern parsed = ParsePattern(pattern);
    std::vector<fs::path> files;
    // Counted in long long, so that stepping past the largest int does not overflow.
    for (long long number = start;; ++number) {
        const fs::path file = NameOf(parsed, static_cast<int>(number));
        std::error_code error;
        // The range is tested first, because beyond it the cast has given the name of another
        // number. The first gap ends the list, and a file whose existence cannot be determined
        // counts as a gap.
        if (number > std::numeric_limits<int>::max() || !fs::exists(file, error)) break;
        // Tested once a further file is known to exist, so exactly kMaxFrames files are accepted.
        if (files.size() == kMaxFrames)
            throw std::runtime_error("'" + pattern + "' names more than " +
                                     std::to_string(kMaxFrames) + " frames");
        files.push_back(file);
    }
    if (files.empty())
        throw std::runtime_error("no depth picture matches '" + pattern +
                                 "': " + NameOf(parsed, start).string() + " does not exist");
    return files;
}

std::unique_ptr<IDepthFrames> DepthFiles(std::vector<fs::path> files) {
    return std::make_unique<TDepthFiles>(std::move(files));
}

} // namespace dotforge::animation
