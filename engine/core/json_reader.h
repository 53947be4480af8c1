// Reading a JSON content file, the one way every reader of the game does it: scenes,
// prefabs, the scene list, animation controllers, sound descriptions, settings and
// autopilot scripts.
//
// Besides what the JSON library checks, a file may nest no deeper than kMaxJsonDepth, may
// not name a key twice in one object and may not hold a number beyond the range of a double.
// These checks run in one forward pass before the library parses, so a hostile file is
// refused before it costs memory, and a parsed document never holds a structure deep
// enough to exhaust the stack of a recursive copy or walk. Every failure, the library's
// own exceptions included, comes back as a JsonError with its line; nothing throws.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::json;

/// How deeply arrays and objects may nest in any file the game reads (the deepest shipped
/// file nests 9 levels).
constexpr int kMaxJsonDepth = 64;

/// The start of every line of a text, made in one pass: the line of any byte in log time.
class LineIndex {
public:
    LineIndex() = default;
    explicit LineIndex(std::string_view text);
    /// 1-based line of the byte at `offset` (offsets past the end are on the last line).
    int lineAt(std::size_t offset) const;

private:
    std::vector<std::size_t> starts_{0};
};

struct JsonError {
    int line = 0;         ///< 1-based, 0 when not known
    std::string message;  ///< "malformed JSON: ...", "duplicate key 'x' ...", ...
    /// "line 3: message", or the message alone without a line.
    std::string text() const;
};

/// Parses `text`; nothing, with the reason in `error`, when it is not a usable document.
std::optional<Json> readJson(std::string_view text, JsonError& error, const LineIndex* lines = nullptr);

/// The value of a JSON number as a float, or nothing when it is not a number or is not
/// finite once narrowed to float (1e39 is a finite double but no float). Every float field
/// of every format reads through this; a narrowing cast of an out-of-range value is itself
/// undefined behaviour.
std::optional<float> finiteFloat(const Json& v);

/// A name as error messages quote it: cut to 64 characters (with a note of its full
/// length), so a hostile megabyte name does not make megabyte messages.
std::string quotedName(std::string_view name);

/// Reads the rest of a JSON string whose opening quote is just before `at`: escapes (\uXXXX
/// and surrogate pairs as UTF-8) decoded into `out` when given, `at` left after the closing
/// quote. False when the text ends first or an escape is broken.
bool readJsonString(std::string_view text, std::size_t& at, std::string* out);

}  // namespace engine
