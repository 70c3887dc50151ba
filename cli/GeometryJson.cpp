#include "GeometryJson.h"

#include "Viewability.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <span>
#include <vector>

namespace dotforge::cli {
namespace {

class TJsonObject {
  public:
    void Add(const char* key, std::int32_t value) { Key(key) += std::to_string(value); }

    void Add(const char* key, double value) { Key(key) += Number(value); }

    void Add(const char* key, std::span<const std::int32_t> values) {
        std::string& out = Key(key);
        out += '[';
        for (std::size_t i = 0; i < values.size(); ++i)
            out += (i == 0 ? "" : ", ") + std::to_string(values[i]);
        out += ']';
    }

    void Add(const char* key, bool value) { Key(key) += value ? "true" : "false"; }

    // Plain names only: nothing here needs escaping.
    void Add(const char* key, const std::string& value) { Key(key) += '"' + value + '"'; }

    void AddNull(const char* key) { Key(key) += "null"; }

    void Add(const char* key, const std::vector<TViewProblem>& problems) {
        std::string& out = Key(key);
        out += '[';
        for (std::size_t i = 0; i < problems.size(); ++i) {
            const TViewProblem& p = problems[i];
            out += std::string(i == 0 ? "" : ",") + "\n    {\"Kind\": \"" +
                   ViewProblemName(p.kind) + "\", \"Severity\": \"" +
                   (p.severity == TViewSeverity::Warning ? "warning" : "note") +
                   "\", \"Message\": \"" + Escaped(p.message) + "\"}";
        }
        out += problems.empty() ? "]" : "\n  ]";
    }

    std::string Finish() { return text_ + "\n}\n"; }

  private:
    // Messages may quote what the user typed.
    static std::string Escaped(const std::string& text) {
        std::string out;
        for (const char c : text) {
            if (c == '"' || c == '\\') out += '\\';
            if (static_cast<unsigned char>(c) < 0x20) {
                std::array<char, 8> code{};
                std::snprintf(code.data(), code.size(), "\\u%04x", c);
                out += code.data();
            } else {
                out += c;
            }
        }
        return out;
    }

    std::string& Key(const char* key) {
        text_ += text_.empty() ? "{\n  \"" : ",\n  \"";
        text_ += key;
        text_ += "\": ";
        return text_;
    }

    // Always with a point or an exponent, so that every reader takes it for a floating number.
    static std::string Number(double value) {
        if (!std::isfinite(value)) return "null";
        std::array<char, 32> buffer{};
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
        std::string text(buffer.data(), result.ptr);
        if (text.find_first_of(".e") == std::string::npos) text += ".0";
        return text;
    }

    std::string text_;
};

} // namespace

std::string GeometryJson(const TStereogram& engine, const TPrintOptions& print) {
    const TStereogramGeometry& g = engine.Geometry();
    TJsonObject json;
    json.Add("Width", engine.Width());
    json.Add("Height", engine.Height());
    json.Add("DPI", engine.DPI());
    json.Add("Oversampling", engine.Oversampling());
    json.Add("ObservDistance", engine.ObservDistance());
    json.Add("Max3Ddepth", engine.Max3Ddepth());
    json.Add("Min3Ddepth", engine.Min3Ddepth());
    json.Add("Separation", engine.Separation());
    json.Add("StereoType", Ordinal(engine.StereoType()));
    json.Add("Blur", Ordinal(engine.Blur()));
    json.Add("RandomDotColor", Ordinal(engine.RandomDotColor()));
    json.Add("DotIntensity", engine.DotIntensity());
    json.Add("EyeSeparationPx", g.EyeSeparationPx);
    json.Add("EyeSeparationOs", g.EyeSeparationOs);
    json.Add("ViewDistancePx", g.ViewDistancePx);
    json.Add("FarDepthPx", g.FarDepthPx);
    json.Add("NearDepthPx", g.NearDepthPx);
    json.Add("PatternWidth", g.PatternWidth);
    json.Add("PatternWidthOs", g.PatternWidthOs);
    json.Add("PatternHeight", g.PatternHeight);
    json.Add("RowShift", g.RowShift);
    json.Add("WidthOs", g.WidthOs);
    json.Add("CenterStart", g.CenterStart);
    json.Add("PatternPhase", g.PatternPhase);
    json.Add("DepthOffsetX", g.DepthOffsetX);
    json.Add("DepthOffsetY", g.DepthOffsetY);
    json.Add("BlurDivisor", g.BlurDivisor);
    json.Add("SeparationTable", g.SeparationTable);
    json.Add("SizeLimit",
             std::string(engine.SizeLimit() == TSizeLimit::slLarge ? "large" : "classic"));
    if (print.paperName.empty())
        json.AddNull("Paper");
    else
        json.Add("Paper", print.paperName);
    json.Add("Fit", print.fit);
    json.Add("Guides", std::string(!print.guides                        ? "none"
                                   : *print.guides == TGuidesPlace::Top ? "top"
                                                                        : "bottom"));
    json.Add("CrossEyed", engine.CrossEyed());
    json.Add("Warnings", ViewabilityOf(engine));
    return json.Finish();
}

} // namespace dotforge::cli
