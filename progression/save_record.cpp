/*
 * Turns a saveunlock into its fixed-size byte image and back. Both directions share one cached
 * prefix, built once by header(), and one member table, kMembers, so values are written and read
 * in the same order. Decoding compares that prefix byte for byte instead of interpreting it, and
 * reads values only after the checks pass.
 */
#include "progression/save_record.h"

#include <cstring>
#include <string_view>

namespace game {

namespace {

constexpr std::string_view kLibrary = "GameplayScripts, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr std::string_view kClass = "saveunlock";

using MemberPtr = std::int32_t saveunlock::*;
constexpr MemberPtr kMembers[] = {
#define SHAPES_MEMBER_PTR(N) &saveunlock::levvel##N,
    SHAPES_UNLOCKABLE_LEVELS(SHAPES_MEMBER_PTR)
#undef SHAPES_MEMBER_PTR
};
// Names and member pointers expand from the same level list, so the nth name written describes the
// nth value.
constexpr const char* kMemberNames[] = {
#define SHAPES_MEMBER_NAME(N) "levvel" #N,
    SHAPES_UNLOCKABLE_LEVELS(SHAPES_MEMBER_NAME)
#undef SHAPES_MEMBER_NAME
};
static_assert(std::size(kMembers) == kUnlockableLevels);

struct Writer {
    SaveBytes bytes{};
    std::size_t at = 0;
    void u8(std::uint8_t v) { bytes[at++] = v; }
    // Lowest byte first on every host: 1 is stored as 01 00 00 00. Shifting the unsigned copy
    // keeps negative values well defined.
    void i32(std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(u >> (8 * i)));
    }
    void str(std::string_view s) {
        u8(static_cast<std::uint8_t>(s.size()));  // every length here is below 128: one byte
        for (char c : s) u8(static_cast<std::uint8_t>(c));
    }
};

// The fixed bytes before the values (0..317) of every file.
SaveBytes header() {
    // 17 header bytes, 76 for the library, 221 for the class and 4 for the library id make 318,
    // which must equal kSaveValuesOffset.
    Writer w;
    w.u8(0x00);  // serialization header
    w.i32(1);    // root object id
    w.i32(-1);   // header id
    w.i32(1);    // major version
    w.i32(0);    // minor version
    w.u8(0x0C);  // library
    w.i32(2);
    w.str(kLibrary);
    w.u8(0x05);  // class with members and types
    w.i32(1);
    w.str(kClass);
    w.i32(kUnlockableLevels);
    for (const char* n : kMemberNames) w.str(n);
    for (int i = 0; i < kUnlockableLevels; ++i) w.u8(0x00);  // primitive
    for (int i = 0; i < kUnlockableLevels; ++i) w.u8(0x08);  // 32-bit integer
    w.i32(2);  // library id
    return w.bytes;
}

const SaveBytes& fixedBytes() {
    static const SaveBytes b = header();
    return b;
}

}  // namespace

// No range check: n must be 2..20, level 2 being index 0.
std::int32_t& saveunlock::level(int n) { return this->*kMembers[n - 2]; }
std::int32_t saveunlock::level(int n) const { return this->*kMembers[n - 2]; }

SaveBytes encodeRecord(const saveunlock& record) {
    SaveBytes out = fixedBytes();
    Writer w;
    w.bytes = out;
    // Values fill bytes 318..393, leaving 394 for the end mark.
    w.at = kSaveValuesOffset;
    for (MemberPtr m : kMembers) w.i32(record.*m);
    w.u8(0x0B);  // message end
    return w.bytes;
}

std::optional<saveunlock> decodeRecord(std::span<const std::uint8_t> bytes) {
    // The exact size comes first, since the comparison and the reads below rely on it.
    if (bytes.size() != kSaveFileSize) return std::nullopt;
    const SaveBytes& fixed = fixedBytes();
    if (std::memcmp(bytes.data(), fixed.data(), kSaveValuesOffset) != 0) return std::nullopt;
    if (bytes[kSaveFileSize - 1] != 0x0B) return std::nullopt;
    saveunlock r;
    std::size_t at = kSaveValuesOffset;
    for (MemberPtr m : kMembers) {
        std::uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= static_cast<std::uint32_t>(bytes[at + static_cast<std::size_t>(i)]) << (8 * i);
        r.*m = static_cast<std::int32_t>(u);
        at += 4;
    }
    return r;
}

}  // namespace game
