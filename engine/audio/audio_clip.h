// AudioClip: decoded sound as interleaved 32-bit float samples in -1..1, one or two
// channels. Clips come from WAV files (wav_reader) or from short synthesised descriptions
// (synth); both report a broken input through `error` and never throw.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AudioClip {
    int sampleRate = 22050;
    int channels = 1;
    std::vector<float> samples;  ///< interleaved, frames() * channels values

    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    /// Length in seconds.
    float duration() const { return sampleRate > 0 ? static_cast<float>(frames()) / static_cast<float>(sampleRate) : 0.0f; }
};

/// Decodes a RIFF WAVE file: PCM, 8 or 16 bits, mono or stereo. Null with the reason in `error`.
std::shared_ptr<AudioClip> decodeWav(std::span<const std::uint8_t> bytes, std::string& error);

/// Makes a clip from a JSON description such as
/// {"synth": "chime", "notes": [660, 880], "noteLength": 0.18, "volume": 0.6}.
/// Null with the reason in `error`.
std::shared_ptr<AudioClip> synthesizeClip(std::string_view json, std::string& error);

/// Loads a clip file: ".wav" decoded, ".json" synthesised. Null with the reason in `error`.
std::shared_ptr<AudioClip> loadClipFile(const std::string& path, std::string& error);

}  // namespace engine
