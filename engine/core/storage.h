// Persistent data folder and file access.
//
// The folder is per user: $XDG_DATA_HOME/shape-carrier (or ~/.local/share/shape-carrier),
// overridden by the environment variable SHAPES_DATA_DIR or the --data-dir flag.
//
// Files in the folder are not trusted: a read opens the path without blocking, checks on the
// open descriptor that it is a regular file and reads no more than the caller's cap, so a
// FIFO, a link to a device or a huge file reads as "no file", with one log line saying why.
//
// Every save goes through writeAtomic: the bytes go to a temporary file of the writer's own
// (created exclusively, never through a link: "<name>.tmp.<pid>.<random>"), flushed to the
// device and renamed over the target, so a crash, a kill or a power cut leaves either the
// old file or the new one, and two writers never share a temporary file. Temporaries that
// writers killed on the way left behind are removed by the next write of the same file.
//
// Two copies of the game on one folder: the game claims the folder with an advisory lock
// (claimFolder). A copy that finds it held plays on, says so once, and writes nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log;

using Bytes = std::vector<std::uint8_t>;

/// What a read of the data folder accepts unless the caller says otherwise (the profile
/// store's documented maximum).
constexpr std::size_t kDefaultReadCap = 1 << 20;
/// Content files (scenes, controllers, sounds, fonts, images) are read up to this size.
constexpr std::size_t kContentFileCap = 64u << 20;

class Storage {
public:
    /// Uses `dataDir` as the persistent data folder (created on first write).
    explicit Storage(std::string dataDir);
    ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    /// The default folder for this user, honouring SHAPES_DATA_DIR and XDG_DATA_HOME (an
    /// absolute one only: a relative XDG_DATA_HOME is ignored, as the XDG rules say).
    static std::string defaultDataDir();

    /// The persistent data folder's path, without a trailing separator.
    const std::string& dataPath() const { return dataDir_; }

    /// Where refused reads and the folder claim are reported (null: nowhere).
    void setLog(Log* log) { log_ = log; }

    bool exists(const std::string& path) const;
    /// The whole file, or nothing when it is missing, unreadable, not a regular file or
    /// larger than `maxBytes` (the last two are logged).
    std::optional<Bytes> read(const std::string& path, std::size_t maxBytes = kDefaultReadCap) const;
    /// Replaces the file at `path` atomically. On failure (and always when another copy of
    /// the game holds the folder) returns false and says why in `error`.
    bool writeAtomic(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error = nullptr) const;

    /// Called with the path after every write that succeeded (process-wide; null: none). The
    /// browser build flushes its in-memory file system to the browser's storage there.
    using AfterWrite = void (*)(const std::string& path);
    static void setAfterWrite(AfterWrite hook);

    /// Takes the folder's advisory lock for this process (the game does so at start). When
    /// another copy holds it, logs that once and makes this storage read-only. True when held.
    bool claimFolder();
    /// False once claimFolder found another copy of the game on the folder.
    bool writable() const { return writable_; }

    /// True for names the storage itself uses in the folder (its lock, temporary files), which
    /// no other file may take.
    static bool reservedName(std::string_view fileName);

private:
    std::string dataDir_;
    Log* log_ = nullptr;
    int lockFd_ = -1;
    bool writable_ = true;
};

/// Reads a whole regular file of at most `maxBytes` (content files), or nothing.
std::optional<std::string> readTextFile(const std::string& path, std::size_t maxBytes = kContentFileCap);
/// Reads a whole regular file of at most `maxBytes` (fonts, images), or nothing.
std::optional<Bytes> readBinaryFile(const std::string& path, std::size_t maxBytes = kContentFileCap);

/// Why a file cannot be read as a whole ("not a regular file", "12 bytes, more than 8"), or
/// "" after reading it into `out`. Missing files say "missing".
std::string readWholeFile(const std::string& path, std::size_t maxBytes, std::string& out);

}  // namespace engine
