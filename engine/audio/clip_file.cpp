/*
 * Reads the whole file, then picks the decoder by the path's extension, ignoring case.
 */
#include <span>

#include "engine/audio/audio_clip.h"
#include "engine/core/storage.h"

namespace engine {

std::shared_ptr<AudioClip> loadClipFile(const std::string& path, std::string& error) {
    // Reading comes first, so an unreadable file reports that even when its extension is unknown
    // too.
    auto text = readTextFile(path);
    if (!text) {
        error = "cannot read the file";
        return nullptr;
    }
    auto endsWith = [&](const char* ext) {
        const std::string e(ext);
        // Keeps the unsigned subtraction below from wrapping on a path shorter than the extension.
        if (path.size() < e.size()) return false;
        for (std::size_t i = 0; i < e.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(path[path.size() - e.size() + i])) != e[i]) return false;
        return true;
    };
    if (endsWith(".wav"))
        return decodeWav(std::span(reinterpret_cast<const std::uint8_t*>(text->data()), text->size()), error);
    if (endsWith(".json")) return synthesizeClip(*text, error);
    error = "unknown clip kind (.wav or .json)";
    return nullptr;
}

}  // namespace engine
