// The unlock record and its 395-byte save file layout.
//
// The file holds one serialized object of class "saveunlock" with nineteen 32-bit integer
// members in the published binary record format: a serialization header, a library record
// naming "GameplayScripts, ...", a class record with member names and types, the nineteen
// values and a message end. Only the values change between saves; every other byte is fixed.
// The reader is a strict, bounds-checked parser of exactly this layout: it never builds
// anything but a saveunlock, and anything else (short, long, altered) is no record.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "progression/levels.h"

namespace game {

/// The unlock record: the state of levels 2..20 (1 unlocked, 0 locked; other values kept).
struct saveunlock {
#define SHAPES_RECORD_FIELD(N) std::int32_t levvel##N = 0;
    SHAPES_UNLOCKABLE_LEVELS(SHAPES_RECORD_FIELD)
#undef SHAPES_RECORD_FIELD

    /// The value of level n (2..20) by number.
    std::int32_t& level(int n);
    std::int32_t level(int n) const;
    friend bool operator==(const saveunlock&, const saveunlock&) = default;
};

constexpr std::size_t kSaveFileSize = 395;
constexpr std::size_t kSaveValuesOffset = 318;
using SaveBytes = std::array<std::uint8_t, kSaveFileSize>;

/// The file's bytes for a record.
SaveBytes encodeRecord(const saveunlock& record);
/// The record in `bytes`, or nothing when they are not exactly a saveunlock file.
std::optional<saveunlock> decodeRecord(std::span<const std::uint8_t> bytes);

}  // namespace game
