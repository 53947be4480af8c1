// savesystem: writes the unlock record to "unlocklevel.levels" in the persistent data folder
// and reads it back. Its operations belong to the class; the runtime they take is only how
// they reach the data folder and the log.
//
// Two deliberate departures from a plain create-truncate-write save, both invisible in the
// file's content: the bytes go to a temporary file that is flushed and renamed over the save
// (a crash or kill never leaves a short file), and a save whose 395 bytes equal the ones this
// process last wrote to that path or read from it as a record, while the file still exists,
// writes nothing (the level select saves every frame, from its first frame after a launch).
//
// A save that cannot be written (a folder without write access, a full device) leaves the
// record in memory as it is and is tried again at the next save. It is logged once, and
// again only after a save to that path succeeded and a new one failed, rather than in every
// frame; failing() tells the save notice (save_notice.h) to show the player.
#pragma once

#include <optional>
#include <string>

#include "progression/save_record.h"

namespace engine { class Runtime; }

namespace game {

class Unlocklevel;

class savesystem {
public:
    /// The save file's path: the data folder followed by "/unlocklevel.levels".
    static std::string savePath(engine::Runtime& rt);

    /// Stores the nineteen levvelN fields of the level-select component.
    static void SavePlayer(Unlocklevel& unlocklevel);
    /// Stores a record (what SavePlayer does after copying the fields). False when the write failed.
    static bool save(engine::Runtime& rt, const saveunlock& record);
    /// The stored record, or nothing (missing file: logs "Save file not found in <path>").
    static std::optional<saveunlock> loadplayer(engine::Runtime& rt);

    /// True while the last save to this runtime's save path failed (the folder cannot be
    /// written); a later save that succeeds clears it.
    static bool failing(engine::Runtime& rt);

    /// Number of times the file was actually written by this process (for tests and benchmarks).
    static long writes() { return writes_; }
    /// Forgets what was last written or read and which saves failed (a new process).
    static void forgetLastWrites();

private:
    static inline long writes_ = 0;
};

}  // namespace game
