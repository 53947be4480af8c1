// A small WAV reader. Every read is checked against the end of the buffer: a short or
// corrupt file yields an error, never a read past the end. Chunks other than "fmt " and
// "data" are skipped (word-aligned, as RIFF pads odd sizes); a data chunk that claims more
// bytes than the file holds is read as far as the file goes, in whole frames.
#include <cstring>

#include "engine/audio/audio_clip.h"

namespace engine {

namespace {

struct Reader {
    std::span<const std::uint8_t> b;
    std::size_t at = 0;
    bool has(std::size_t n) const { return at <= b.size() && b.size() - at >= n; }
    std::uint16_t u16(std::size_t o) const { return static_cast<std::uint16_t>(b[o] | (b[o + 1] << 8)); }
    std::uint32_t u32(std::size_t o) const {
        return static_cast<std::uint32_t>(b[o]) | (static_cast<std::uint32_t>(b[o + 1]) << 8) |
               (static_cast<std::uint32_t>(b[o + 2]) << 16) | (static_cast<std::uint32_t>(b[o + 3]) << 24);
    }
    bool tag(std::size_t o, const char* t) const { return std::memcmp(b.data() + o, t, 4) == 0; }
};

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

std::shared_ptr<AudioClip> decodeWav(std::span<const std::uint8_t> bytes, std::string& error) {
    Reader r{bytes};
    if (!r.has(12) || !r.tag(0, "RIFF") || !r.tag(8, "WAVE")) {
        error = "not a RIFF WAVE file";
        return nullptr;
    }
    r.at = 12;
    bool haveFormat = false;
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    std::span<const std::uint8_t> data;
    bool haveData = false;
    while (r.has(8)) {
        const std::size_t head = r.at;
        const std::uint32_t size = r.u32(head + 4);
        const std::size_t body = head + 8;
        const std::size_t avail = bytes.size() - body;
        if (r.tag(head, "fmt ")) {
            if (size < 16 || avail < 16) {
                error = "fmt chunk too short";
                return nullptr;
            }
            format = r.u16(body);
            channels = r.u16(body + 2);
            rate = r.u32(body + 4);
            bits = r.u16(body + 14);
            if (format == kFormatExtensible) {
                // The sub-format's first two bytes hold the real format code.
                if (size < 26 || avail < 26) {
                    error = "extensible fmt chunk too short";
                    return nullptr;
                }
                format = r.u16(body + 24);
            }
            haveFormat = true;
        } else if (r.tag(head, "data")) {
            data = bytes.subspan(body, std::min<std::size_t>(size, avail));
            haveData = true;
        }
        if (size > avail) break;
        r.at = body + size + (size & 1u);
        if (haveFormat && haveData) break;
    }
    if (!haveFormat) {
        error = "no fmt chunk";
        return nullptr;
    }
    if (format != kFormatPcm) {
        error = "unsupported sample format " + std::to_string(format) + " (only PCM)";
        return nullptr;
    }
    if (channels != 1 && channels != 2) {
        error = "unsupported channel count " + std::to_string(channels) + " (1 or 2)";
        return nullptr;
    }
    if (bits != 8 && bits != 16) {
        error = "unsupported sample size " + std::to_string(bits) + " bits (8 or 16)";
        return nullptr;
    }
    if (rate == 0 || rate > 384000) {
        error = "bad sample rate " + std::to_string(rate);
        return nullptr;
    }
    if (!haveData) {
        error = "no data chunk";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = static_cast<int>(rate);
    clip->channels = channels;
    const std::size_t bytesPerSample = bits / 8u;
    const std::size_t frameBytes = bytesPerSample * channels;
    const std::size_t frames = data.size() / frameBytes;
    clip->samples.resize(frames * channels);
    for (std::size_t i = 0; i < frames * channels; ++i) {
        if (bits == 8) {
            clip->samples[i] = (static_cast<float>(data[i]) - 128.0f) / 128.0f;
        } else {
            const auto v = static_cast<std::int16_t>(data[2 * i] | (data[2 * i + 1] << 8));
            clip->samples[i] = static_cast<float>(v) / 32768.0f;
        }
    }
    return clip;
}

}  // namespace engine
