/*
 * Finds the line of a JSON value by walking the text again along a pointer. jsonLineOf splits the
 * pointer into steps, and at each step enters an object or array and lets the Walker skip the
 * siblings in front of the wanted one. The byte where the walk ends is turned into a line by the
 * LineIndex, which must belong to the same text. Each lookup starts from the top and keeps
 * nothing. childPointer builds the escaped pointers that splitPointer takes apart.
 */
#include "engine/scenefile/json_lines.h"

#include <charconv>
#include <vector>

#include "engine/core/json_reader.h"

namespace engine {

namespace {

// A forward-only walk over a JSON text that decodes keys and skips values. It only has to
// handle text the parser accepted; on anything else it stops and reports failure.
class Walker {
public:
    /// Deeper values give up the line rather than the stack.
    static constexpr int kMaxDepth = 512;

    explicit Walker(std::string_view s) : s_(s) {}

    std::size_t pos() const { return i_; }
    // Moves past whitespace even when the answer is false, but consumes no token.
    bool at(char c) {
        ws();
        return i_ < s_.size() && s_[i_] == c;
    }
    bool eat(char c) {
        if (!at(c)) return false;
        ++i_;
        return true;
    }

    // Eats the opening quote itself and leaves the rest to readJsonString; null is passed when the
    // text is not needed.
    bool string(std::string* out) {
        if (!eat('"')) return false;
        return readJsonString(s_, i_, out);
    }

    bool skipValue(int depth = 0) {
        ws();
        if (i_ >= s_.size() || depth > kMaxDepth) return false;
        char c = s_[i_];
        if (c == '"') return string(nullptr);
        if (c == '{' || c == '[') {
            char close = c == '{' ? '}' : ']';
            ++i_;
            // An empty container is settled here because the loop below expects at least one
            // value.
            if (eat(close)) return true;
            do {
                if (c == '{') {
                    if (!string(nullptr) || !eat(':')) return false;
                }
                if (!skipValue(depth + 1)) return false;
            } while (eat(','));
            return eat(close);
        }
        // number, true, false, null
        std::size_t start = i_;
        while (i_ < s_.size() && !isDelimiter(s_[i_])) ++i_;
        // The characters are not checked, but there must be one: a comma where a value belongs is
        // a failure.
        return i_ > start;
    }

    void ws() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
    }

private:
    static bool isDelimiter(char c) {
        return c == ',' || c == ']' || c == '}' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ':';
    }
    std::string_view s_;
    std::size_t i_ = 0;
};

// "/a~1b/0" gives "a/b" and "0"; an empty pointer gives no steps and so means the whole document.
// Escapes are decoded in one pass, so "~01" becomes "~1" and not "/".
std::vector<std::string> splitPointer(std::string_view pointer) {
    std::vector<std::string> tokens;
    if (pointer.empty()) return tokens;
    std::size_t i = pointer[0] == '/' ? 1 : 0;
    std::string cur;
    // Runs one place past the end so that the last step is pushed as well.
    for (; i <= pointer.size(); ++i) {
        if (i == pointer.size() || pointer[i] == '/') {
            tokens.push_back(cur);
            cur.clear();
        } else if (pointer[i] == '~' && i + 1 < pointer.size()) {
            cur.push_back(pointer[i + 1] == '1' ? '/' : '~');
            ++i;
        } else {
            cur.push_back(pointer[i]);
        }
    }
    return tokens;
}

}  // namespace

int jsonLineOf(std::string_view text, const LineIndex& lines, std::string_view pointer, bool atKey) {
    Walker w(text);
    auto tokens = splitPointer(pointer);
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        const std::string& token = tokens[t];
        bool last = t + 1 == tokens.size();
        if (w.eat('{')) {
            bool found = false;
            if (!w.at('}')) {
                do {
                    // Whitespace is skipped first so that keyPos is the key's quote, not the end
                    // of the line before.
                    w.ws();
                    std::size_t keyPos = w.pos();
                    std::string key;
                    if (!w.string(&key) || !w.eat(':')) return 0;
                    if (key == token) {
                        if (last && atKey) return lines.lineAt(keyPos);
                        found = true;
                        // The walker now stands before the member's value, which is what the next
                        // step enters.
                        break;
                    }
                    if (!w.skipValue()) return 0;
                } while (w.eat(','));
            }
            if (!found) return 0;
        } else if (w.eat('[')) {
            std::size_t index = 0;
            auto [p, ec] = std::from_chars(token.data(), token.data() + token.size(), index);
            // The whole step must be a number: "2x" stops at the 'x' and names no element.
            if (ec != std::errc() || p != token.data() + token.size()) return 0;
            // For index 2, two values and their commas are passed; a missing comma means the array
            // is too short.
            for (std::size_t k = 0; k < index; ++k)
                if (!w.skipValue() || !w.eat(',')) return 0;
            // Catches index 0 in an empty array.
            if (w.at(']')) return 0;
        } else {
            return 0;
        }
    }
    // The value may start on a later line than its colon or comma.
    w.ws();
    return lines.lineAt(w.pos());
}

// The key "a/b" under "/x" gives "/x/a~1b". Going character by character keeps the '~' of an
// escape from being escaped again.
std::string childPointer(const std::string& pointer, std::string_view key) {
    std::string out = pointer;
    out.reserve(pointer.size() + key.size() + 1);
    out.push_back('/');
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out.push_back(c);
    }
    return out;
}

std::string childPointer(const std::string& pointer, std::size_t index) { return pointer + "/" + std::to_string(index); }

}  // namespace engine
