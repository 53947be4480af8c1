#include "progression/savesystem.h"

#include <unordered_map>

#include "engine/core/runtime.h"
#include "progression/unlock_level.h"

namespace game {

namespace {
// What this process last wrote to each save path.
std::unordered_map<std::string, SaveBytes>& lastWritten() {
    static std::unordered_map<std::string, SaveBytes> m;
    return m;
}
}  // namespace

std::string savesystem::savePath(engine::Runtime& rt) { return rt.storage().dataPath() + "/unlocklevel.levels"; }

void savesystem::forgetLastWrites() { lastWritten().clear(); }

bool savesystem::save(engine::Runtime& rt, const saveunlock& record) {
    const std::string path = savePath(rt);
    const SaveBytes bytes = encodeRecord(record);
    auto& last = lastWritten();
    auto it = last.find(path);
    if (it != last.end() && it->second == bytes && rt.storage().exists(path)) return true;
    // A second copy of the game on the folder saves nothing (the storage said so once).
    if (!rt.storage().writable()) return false;
    std::string error;
    if (!rt.storage().writeAtomic(path, bytes, &error)) {
        // The record in memory stands; the next save tries again.
        last.erase(path);
        rt.log().error("Cannot save progress: " + error);
        return false;
    }
    ++writes_;
    last[path] = bytes;
    return true;
}

void savesystem::SavePlayer(Unlocklevel& unlocklevel) {
    saveunlock record;
#define SHAPES_COPY_FIELD(N) record.levvel##N = unlocklevel.levvel##N;
    SHAPES_UNLOCKABLE_LEVELS(SHAPES_COPY_FIELD)
#undef SHAPES_COPY_FIELD
    save(unlocklevel.runtime(), record);
}

std::optional<saveunlock> savesystem::loadplayer(engine::Runtime& rt) {
    const std::string path = savePath(rt);
    if (!rt.storage().exists(path)) {
        rt.log().error("Save file not found in " + path);
        return std::nullopt;
    }
    auto bytes = rt.storage().read(path, kSaveFileSize);
    if (!bytes) return std::nullopt;
    return decodeRecord(*bytes);
}

}  // namespace game
