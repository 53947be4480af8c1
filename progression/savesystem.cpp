#include "progression/savesystem.h"

#include <unordered_map>
#include <unordered_set>

#include "engine/core/runtime.h"
#include "progression/unlock_level.h"

namespace game {

namespace {
// The bytes this process knows each save path to hold: what it last wrote there, or read
// from there as a record.
std::unordered_map<std::string, SaveBytes>& lastWritten() {
    static std::unordered_map<std::string, SaveBytes> m;
    return m;
}
// The save paths whose last save failed (reported already).
std::unordered_set<std::string>& failedPaths() {
    static std::unordered_set<std::string> s;
    return s;
}
}  // namespace

std::string savesystem::savePath(engine::Runtime& rt) { return rt.storage().dataPath() + "/unlocklevel.levels"; }

void savesystem::forgetLastWrites() {
    lastWritten().clear();
    failedPaths().clear();
}

bool savesystem::failing(engine::Runtime& rt) { return failedPaths().count(savePath(rt)) != 0; }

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
        // The record in memory stands; the next save tries again. Reported once per run of
        // failures, not in every frame of the level select.
        last.erase(path);
        if (failedPaths().insert(path).second) rt.log().error("Cannot save progress: " + error);
        return false;
    }
    ++writes_;
    last[path] = bytes;
    failedPaths().erase(path);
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
    auto record = bytes ? decodeRecord(*bytes) : std::nullopt;
    // A record read is a record on disk: saving it back unchanged writes nothing. A file
    // that is no record is forgotten, so the next save replaces it.
    if (record) lastWritten()[path] = encodeRecord(*record);
    else lastWritten().erase(path);
    return record;
}

}  // namespace game
