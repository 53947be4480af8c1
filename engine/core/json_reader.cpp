/*
 * Turns JSON text into a document in two passes: a scan over the raw characters refuses what the
 * parser would accept, then nlohmann's parser builds the value. Both passes report a byte offset,
 * which a line index turns into the line number of the error. The scan and its string reader share
 * one cursor, so each helper must leave it just past what it consumed. On a syntax fault the scan
 * reports success, which hands the text on to the parser for the real message.
 */
#include "engine/core/json_reader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_map>

namespace engine {

namespace {

// Shifts four hex digits into `v`, which must be 0 on entry: "00e9" gives 0xE9. The length is
// checked once up front, so the loop can index freely. After a bad digit `i` is already past it,
// so callers give up rather than resume.
bool hex4(std::string_view s, std::size_t& i, unsigned& v) {
    if (i + 4 > s.size()) return false;
    for (int k = 0; k < 4; ++k) {
        char h = s[i++];
        v <<= 4;
        if (h >= '0' && h <= '9') v |= static_cast<unsigned>(h - '0');
        else if (h >= 'a' && h <= 'f') v |= static_cast<unsigned>(h - 'a' + 10);
        else if (h >= 'A' && h <= 'F') v |= static_cast<unsigned>(h - 'A' + 10);
        else return false;
    }
    return true;
}

// The size of the code point picks one to four bytes, the lead byte holding the top bits and each
// later byte six more. 0xE9 becomes C3 A9: 0xE9 >> 6 is 3, and its low six bits are 0x29.
void appendUtf8(unsigned cp, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | ((cp >> 18) & 0x07)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// A forward pass over the text that follows only its structure: brackets, keys and number
// tokens. It looks for what the parser lets through (deep nesting, repeated keys, numbers
// past the double range); on a syntax fault it simply stops, and the parser reports it.
class StructureScan {
public:
    explicit StructureScan(std::string_view s) : s_(s) {}

    /// False with the place and the reason when the text breaks one of the rules.
    bool run(std::size_t& at, std::string& why) {
        while (i_ < s_.size()) {
            const char c = s_[i_];
            if (c == '"') {
                const std::size_t start = i_;
                // In {"a": "b"} the first string is a key and clears wantKey, so "b" is passed
                // over as a value; the next comma in the object sets the flag again. Only keys are
                // decoded, values are skipped without a copy.
                const bool isKey = !stack_.empty() && stack_.back().object && stack_.back().wantKey;
                std::string key;
                if (!string(isKey ? &key : nullptr)) return true;
                if (isKey) {
                    auto [it, fresh] = stack_.back().keys.emplace(std::move(key), start);
                    if (!fresh) {
                        at = start;
                        firstKey_ = it->second;
                        why = "duplicate key " + quotedName(it->first);
                        return false;
                    }
                    stack_.back().wantKey = false;
                }
            } else if (c == '{' || c == '[') {
                // Checked before the push, so 64 open levels pass and the bracket that would open
                // the 65th is refused.
                if (stack_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
                    at = i_;
                    why = "arrays and objects nested more than " + std::to_string(kMaxJsonDepth) + " deep";
                    return false;
                }
                stack_.push_back({c == '{', c == '{', {}});
                ++i_;
            } else if (c == '}' || c == ']') {
                // Either closer pops the innermost level, whichever bracket opened it; a mismatch
                // such as "[}" is left to the parser.
                if (stack_.empty()) return true;
                stack_.pop_back();
                ++i_;
            } else if (c == ',') {
                if (!stack_.empty() && stack_.back().object) stack_.back().wantKey = true;
                ++i_;
            } else if (c == '-' || (c >= '0' && c <= '9')) {
                const std::size_t start = i_;
                bool exponent = false;
                // Takes in any run of number characters, even a malformed one like "1-2", since
                // grammar is the parser's concern and only the magnitude matters here.
                while (i_ < s_.size() && (std::isdigit(static_cast<unsigned char>(s_[i_])) || s_[i_] == '-' ||
                                          s_[i_] == '+' || s_[i_] == '.' || s_[i_] == 'e' || s_[i_] == 'E')) {
                    exponent |= s_[i_] == 'e' || s_[i_] == 'E';
                    ++i_;
                }
                // Short plain numbers always fit; only these can overflow a double.
                if (exponent || i_ - start > 15) {
                    // strtod needs a terminating zero, which a view does not have, hence the copy.
                    // For 1e400 it returns infinity, and that is the sign of overflow tested
                    // below.
                    std::string token(s_.substr(start, i_ - start));
                    errno = 0;
                    double d = std::strtod(token.c_str(), nullptr);
                    if (std::isinf(d)) {
                        at = start;
                        why = "the number " + quotedName(token) + " is beyond the range of numbers";
                        return false;
                    }
                }
            } else {
                ++i_;
            }
        }
        return true;
    }

    /// Where the first of two equal keys stands (after run() found a duplicate).
    std::size_t firstKey() const { return firstKey_; }

private:
    struct Level {
        bool object;
        bool wantKey;  ///< the next string is a key
        std::unordered_map<std::string, std::size_t> keys;
    };

    bool string(std::string* out) {
        ++i_;  // the opening quote
        return readJsonString(s_, i_, out);
    }

    std::string_view s_;
    std::size_t i_ = 0;
    std::vector<Level> stack_;
    std::size_t firstKey_ = 0;
};

/// The library's message without its own id and position prefix.
std::string libraryMessage(const std::exception& e) {
    std::string m = e.what();
    if (auto colon = m.find(": "); colon != std::string::npos && m.rfind("[json.exception", 0) == 0) m = m.substr(colon + 2);
    return m;
}

}  // namespace

LineIndex::LineIndex(std::string_view text) {
    // Offsets are added in ascending order, which the binary search in lineAt relies on.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') starts_.push_back(i + 1);
}

int LineIndex::lineAt(std::size_t offset) const {
    auto it = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return static_cast<int>(it - starts_.begin());
}

std::string JsonError::text() const { return line > 0 ? "line " + std::to_string(line) + ": " + message : message; }

std::optional<Json> readJson(std::string_view text, JsonError& error, const LineIndex* lines) {
    // Without a caller's index one is built on the spot, but only when an error needs a line. An
    // index passed in must have been made from this same text, or the lines will be wrong.
    auto lineOf = [&](std::size_t offset) { return lines ? lines->lineAt(offset) : LineIndex(text).lineAt(offset); };
    StructureScan scan(text);
    std::size_t at = 0;
    std::string why;
    if (!scan.run(at, why)) {
        if (why.rfind("duplicate key", 0) == 0) why += " (its first use is on line " + std::to_string(lineOf(scan.firstKey())) + ")";
        error = {lineOf(at), why};
        return std::nullopt;
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // The library counts bytes from 1 while lineAt takes offsets from 0. This handler must
        // stand before the two below, because parse_error derives from Json::exception and that
        // from std::exception.
        error = {lineOf(e.byte > 0 ? e.byte - 1 : 0), "malformed JSON: " + libraryMessage(e)};
    } catch (const Json::exception& e) {
        error = {0, "unusable JSON: " + libraryMessage(e)};
    } catch (const std::exception& e) {
        error = {0, std::string("cannot read the JSON: ") + e.what()};
    }
    return std::nullopt;
}

std::optional<float> finiteFloat(const Json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    // Integers arrive here as doubles too. The range is tested in double, before the cast: 3.5e38
    // exceeds the largest float, about 3.4e38, and gives nothing.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(d);
}

std::string quotedName(std::string_view name) {
    constexpr std::size_t kShown = 64;
    if (name.size() <= kShown) return "'" + std::string(name) + "'";
    return "'" + std::string(name.substr(0, kShown)) + "...' (" + std::to_string(name.size()) + " characters)";
}

bool readJsonString(std::string_view s, std::size_t& i, std::string* out) {
    while (i < s.size()) {
        char c = s[i++];
        if (c == '"') return true;
        if (c != '\\') {
            if (out) out->push_back(c);
            continue;
        }
        // A backslash as the very last byte has nothing to escape.
        if (i >= s.size()) return false;
        char e = s[i++];
        if (e == 'u') {
            unsigned cp = 0;
            if (!hex4(s, i, cp)) return false;
            if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i] == '\\' && s[i + 1] == 'u') {
                i += 2;
                unsigned lo = 0;
                if (!hex4(s, i, lo)) return false;
                cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
            }
            if (out) appendUtf8(cp, *out);
            continue;
        }
        switch (e) {
            case 'b': c = '\b'; break;
            case 'f': c = '\f'; break;
            case 'n': c = '\n'; break;
            case 'r': c = '\r'; break;
            case 't': c = '\t'; break;
            // An escaped quote, backslash or slash stands for itself.
            default: c = e; break;
        }
        if (out) out->push_back(c);
    }
    return false;
}

}  // namespace engine
