// ProfileStore: the general key-value store of named values kept in a file in the persistent
// data folder ("Profile.bin" unless the scene sets another name). It loads the file when it
// becomes active and writes it, atomically, when the application quits. No game rule reads
// or writes values through it yet; get/set exist for future settings.
//
// File format (little-endian): "SCPF", u32 version 1, u32 count, then per entry: u16 key
// length, key bytes (UTF-8), u8 kind (0 int32, 1 float32, finite, 2 string), value (4
// bytes, or u32 length + bytes for a string). A file that does not parse completely is
// ignored as a whole (the store starts empty) and is replaced at the next write. The file
// holds at most kProfileStoreMaxBytes (1 MiB); a larger one, or anything but a regular
// file, is not read.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/component.h"

namespace game {

constexpr std::size_t kProfileStoreMaxBytes = 1 << 20;

using ProfileValue = std::variant<std::int32_t, float, std::string>;
using ProfileMap = std::map<std::string, ProfileValue>;

std::vector<std::uint8_t> encodeProfile(const ProfileMap& values);
std::optional<ProfileMap> decodeProfile(std::span<const std::uint8_t> bytes);

class ProfileStore : public engine::Component {
public:
    std::string fileName = "Profile.bin";

    void onActivate() override;
    void onQuit() override;

    const ProfileMap& values() const { return values_; }
    void set(const std::string& key, ProfileValue v) { values_[key] = std::move(v); }
    const ProfileValue* get(const std::string& key) const;
    /// Writes the store now; false when the write failed.
    bool write();

private:
    std::string path() const;
    ProfileMap values_;
};

}  // namespace game
