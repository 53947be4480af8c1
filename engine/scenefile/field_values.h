// Field values as files write them: checking a JSON value against a field's kind, and writing
// a checked value into a component's member. References are not written here: they are
// paths until the whole scene exists (see scene_reader.h).
#pragma once

#include <string>

#include "engine/core/registry.h"
#include "engine/scenefile/content_files.h"

namespace engine {

/// What a value of `kind` looks like in a file ("a number", "[x, y, z]").
const char* expectedForm(FieldKind kind);
/// How a JSON value reads to a designer ("a string", "an array of 2 values").
std::string describeJson(const Json& v);

/// "" when `v` fits a scalar of `kind` (`bytes` wide, for whole numbers); else what is wrong.
std::string checkScalar(FieldKind kind, std::size_t bytes, const Json& v);
/// Writes a value that passed checkScalar into the member at `addr` (not references).
void writeScalar(FieldKind kind, std::size_t bytes, const Json& v, void* addr);

/// Parses "#rrggbb", "#rrggbbaa", [r, g, b] or [r, g, b, a]; false when `v` is none of them.
bool parseColor(const Json& v, Color32& out);
/// Parses [x, y, z] of numbers.
bool parseVec3(const Json& v, glm::vec3& out);

}  // namespace engine
