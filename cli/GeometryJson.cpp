/*
 * Turns the entries of a geometry report into JSON text, in the order they come. GeometryJson
 * picks an Add overload by each entry's type, and each overload has Key write the separator and
 * the key before it appends the value. The text grows in one string, which Finish closes.
 */
#include "GeometryJson.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <span>
#include <vector>

namespace dotforge::cli {
namespace {

// Appends straight to the text and does not look for a key already written, so keys must differ
// for the object to be well formed.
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

    // Names, and what a user typed (a font's name, a paper's).
    void Add(const char* key, const std::string& value) { Key(key) += '"' + Escaped(value) + '"'; }

    void AddNull(const char* key) { Key(key) += "null"; }

    // Writes an array of objects, one to a line, or [] when there are none. Only the message is
    // escaped, so kind and severity must hold no quotes, backslashes or control characters.
    void Add(const char* key, const std::vector<job::TReportProblem>& problems) {
        std::string& out = Key(key);
        out += '[';
        for (std::size_t i = 0; i < problems.size(); ++i) {
            const job::TReportProblem& p = problems[i];
            out += std::string(i == 0 ? "" : ",") + "\n    {\"Kind\": \"" + p.kind +
                   "\", \"Severity\": \"" + p.severity + "\", \"Message\": \"" +
                   Escaped(p.message) + "\"}";
        }
        out += problems.empty() ? "]" : "\n  ]";
    }

    // Needs at least one Add before it, since the opening brace is written with the first key.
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

    // An empty text_ marks the first key, which gets the brace; later ones get a comma. The
    // returned reference is text_ itself, so the caller must append its value before the next key.
    std::string& Key(const char* key) {
        text_ += text_.empty() ? "{\n  \"" : ",\n  \"";
        text_ += key;
        text_ += "\": ";
        return text_;
    }

    // Always with a point or an exponent, so that every reader takes it for a floating number.
    static std::string Number(double value) {
        // JSON has no way to write infinity or NaN.
        if (!std::isfinite(value)) return "null";
        std::array<char, 32> buffer{};
        // The shortest form of a double fits well within 32 characters. to_chars writes no
        // terminating NUL, so the end comes from result.ptr.
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
        std::string text(buffer.data(), result.ptr);
        // 100.0 comes out of to_chars as 100 and becomes 100.0; 1e+30 stays as it is.
        if (text.find_first_of(".e") == std::string::npos) text += ".0";
        return text;
    }

    std::string text_;
};

} // namespace

std::string GeometryJson(const std::vector<job::TReportEntry>& report) {
    using TType = job::TReportValue::TType;
    TJsonObject json;
    for (const job::TReportEntry& entry : report) {
        const job::TReportValue& value = entry.value;
        // There is no default: a type without a case here would leave its key out of the report
        // silently.
        switch (value.type) {
        case TType::Null:
            json.AddNull(entry.key);
            break;
        case TType::Whole:
            json.Add(entry.key, value.whole);
            break;
        case TType::Number:
            json.Add(entry.key, value.number);
            break;
        case TType::Flag:
            json.Add(entry.key, value.flag);
            break;
        case TType::Name:
            json.Add(entry.key, value.name);
            break;
        case TType::Table:
            json.Add(entry.key, std::span<const std::int32_t>(value.table));
            break;
        case TType::Problems:
            json.Add(entry.key, value.problems);
            break;
        }
    }
    return json.Finish();
}

} // namespace dotforge::cli
