/*
 * Keeps named values in memory and converts them to and from one binary file. Activation settles
 * the file name, reads the file and takes over its values only if all of it decodes; quitting
 * encodes the map and writes it back. The encoder and the decoder mirror each other field by
 * field, so a change to one needs the same change in the other, and a new kVersion if the layout
 * differs.
 */
#include "progression/profile_store.h"

#include <cmath>
#include <cstring>

#include "engine/core/runtime.h"

namespace game {

namespace {

constexpr char kMagic[4] = {'S', 'C', 'P', 'F'};
constexpr std::uint32_t kVersion = 1;

// Writes the lowest byte first whatever the machine's own byte order: 5 becomes 05 00 00 00.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A bounds-checked cursor over the bytes. The first read that does not fit clears ok for good, and
// later reads return zero or an empty string without moving, so the decoder can test ok once per
// entry instead of after each read.
struct Reader {
    std::span<const std::uint8_t> b;
    std::size_t at = 0;
    bool ok = true;
    bool need(std::size_t n) {
        // `at` never passes the end, so the subtraction cannot wrap; writing it as at + n could
        // overflow for a huge length taken from the file.
        if (!ok || b.size() - at < n) ok = false;
        return ok;
    }
    std::uint32_t u32() {
        if (!need(4)) return 0;
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(b[at + static_cast<std::size_t>(i)]) << (8 * i);
        at += 4;
        return v;
    }
    std::uint16_t u16() {
        if (!need(2)) return 0;
        auto v = static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
        at += 2;
        return v;
    }
    std::uint8_t u8() { return need(1) ? b[at++] : 0; }
    std::string bytes(std::size_t n) {
        if (!need(n)) return {};
        std::string s(reinterpret_cast<const char*>(b.data() + at), n);
        at += n;
        return s;
    }
};

}  // namespace

std::vector<std::uint8_t> encodeProfile(const ProfileMap& values) {
    std::vector<std::uint8_t> out(kMagic, kMagic + 4);
    put32(out, kVersion);
    put32(out, static_cast<std::uint32_t>(values.size()));
    for (auto& [key, v] : values) {
        // The length field has 16 bits, so a key is cut at 65535 bytes. The int32 entry "vol"
        // takes 2 + 3 + 1 + 4 = 10 bytes, after a file header of 12.
        auto len = static_cast<std::uint16_t>(std::min<std::size_t>(key.size(), 0xffff));
        out.push_back(static_cast<std::uint8_t>(len & 0xff));
        out.push_back(static_cast<std::uint8_t>(len >> 8));
        out.insert(out.end(), key.begin(), key.begin() + len);
        if (auto* i = std::get_if<std::int32_t>(&v)) {
            out.push_back(0);
            put32(out, static_cast<std::uint32_t>(*i));
        } else if (auto* f = std::get_if<float>(&v)) {
            out.push_back(1);
            std::uint32_t bits;
            // Copies the bit pattern, so the float comes back exactly: 1.0f is 0x3F800000, stored
            // as 00 00 80 3F.
            std::memcpy(&bits, f, 4);
            put32(out, bits);
        } else {
            const auto& s = std::get<std::string>(v);
            out.push_back(2);
            put32(out, static_cast<std::uint32_t>(s.size()));
            out.insert(out.end(), s.begin(), s.end());
        }
    }
    return out;
}

std::optional<ProfileMap> decodeProfile(std::span<const std::uint8_t> bytes) {
    Reader r{bytes};
    if (r.bytes(4) != std::string(kMagic, 4) || r.u32() != kVersion) return std::nullopt;
    std::uint32_t count = r.u32();
    ProfileMap m;
    // Testing ok here ends the loop soon after the data runs out, even if count claims billions of
    // entries. An entry cut short may leave a zero or empty value in m, but the final check then
    // drops the whole map.
    for (std::uint32_t i = 0; i < count && r.ok; ++i) {
        std::string key = r.bytes(r.u16());
        switch (r.u8()) {
            case 0: m[key] = static_cast<std::int32_t>(r.u32()); break;
            case 1: {
                std::uint32_t bits = r.u32();
                float f;
                std::memcpy(&f, &bits, 4);
                if (!std::isfinite(f)) return std::nullopt;  // no setting is infinity or NaN
                m[key] = f;
                break;
            }
            case 2: m[key] = r.bytes(r.u32()); break;
            default: return std::nullopt;
        }
    }
    // Bytes left over after the last entry reject the file too.
    if (!r.ok || r.at != bytes.size()) return std::nullopt;
    return m;
}

std::string ProfileStore::path() const { return runtime().storage().dataPath() + "/" + fileName; }

const ProfileValue* ProfileStore::get(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void ProfileStore::onActivate() {
    // The name comes from the scene: it must be a plain file name inside the data folder,
    // and not one the game's other files use (the save, or a temporary file of a save).
    const bool plain = !fileName.empty() && fileName.find('/') == std::string::npos && fileName != "." && fileName != "..";
    const bool taken = fileName == "unlocklevel.levels" || engine::Storage::reservedName(fileName);
    if (!plain || taken) {
        log().error("Profile store file name '" + fileName + "' is not a plain file name of its own; using Profile.bin");
        fileName = "Profile.bin";
    }
    auto bytes = runtime().storage().read(path(), kProfileStoreMaxBytes);
    if (!bytes) return;
    // The decoded map replaces values_ rather than merging with it, so values set before
    // activation are lost when a file loads.
    if (auto m = decodeProfile(*bytes)) values_ = std::move(*m);
}

bool ProfileStore::write() {
    if (!runtime().storage().writable()) return false;  // another copy of the game holds the folder
    auto bytes = encodeProfile(values_);
    std::string error;
    if (runtime().storage().writeAtomic(path(), bytes, &error)) return true;
    log().error("Cannot write the profile store: " + error);
    return false;
}

void ProfileStore::onQuit() { write(); }

}  // namespace game
