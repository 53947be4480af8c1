// Where a value stands in a JSON text: the 1-based line of the value (or of its key) that a
// JSON pointer names. The parser keeps no positions, so errors look their line up here, in
// the original text, only when there is an error to report (and at most ErrorList's cap
// per file); the byte found is turned into a line by the file's LineIndex.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/json_reader.h"

namespace engine {

/// Line of the value at `pointer` in `text` (or of its key when `atKey` and the last step is a
/// member). 0 when the text is not valid up to there or the pointer names nothing.
int jsonLineOf(std::string_view text, const LineIndex& lines, std::string_view pointer, bool atKey = false);

/// `pointer` extended by one member name or array index, escaped as JSON pointers require.
std::string childPointer(const std::string& pointer, std::string_view key);
std::string childPointer(const std::string& pointer, std::size_t index);

}  // namespace engine
