// Persistent data folder and file access.
//
// The folder is per user: $XDG_DATA_HOME/shape-carrier (or ~/.local/share/shape-carrier),
// overridden by the environment variable SHAPES_DATA_DIR or the --data-dir flag. Every
// save goes through writeAtomic: the bytes are written to a temporary file beside the
// target, flushed to the device and renamed over it, so a crash, a kill or a power cut
// leaves either the old file or the new one, never a short one.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

using Bytes = std::vector<std::uint8_t>;

class Storage {
public:
    /// Uses `dataDir` as the persistent data folder (created on first write).
    explicit Storage(std::string dataDir);

    /// The default folder for this user, honouring SHAPES_DATA_DIR and XDG_DATA_HOME.
    static std::string defaultDataDir();

    /// The persistent data folder's path, without a trailing separator.
    const std::string& dataPath() const { return dataDir_; }

    bool exists(const std::string& path) const;
    /// The whole file, or nothing when it is missing or unreadable.
    std::optional<Bytes> read(const std::string& path) const;
    /// Replaces the file at `path` atomically. On failure returns false and says why in `error`.
    bool writeAtomic(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error = nullptr) const;

    /// Called with the path after every write that succeeded (process-wide; null: none). The
    /// browser build flushes its in-memory file system to the browser's storage there.
    using AfterWrite = void (*)(const std::string& path);
    static void setAfterWrite(AfterWrite hook);

private:
    std::string dataDir_;
};

/// Reads a whole text file (content files), or nothing.
std::optional<std::string> readTextFile(const std::string& path);
/// Reads a whole binary file (fonts, images), or nothing.
std::optional<Bytes> readBinaryFile(const std::string& path);

}  // namespace engine
