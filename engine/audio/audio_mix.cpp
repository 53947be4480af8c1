// The device-thread side of the audio module: render() mixes the voices. It never waits
// for the game thread and never allocates clip data; the only allocations are the voice
// table's, when sources appear.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_module.h"

namespace engine {

namespace {

/// Linear interpolation between the frames around `cursor`, channel `ch` of the clip.
float sampleAt(const AudioClip& c, double cursor, int ch, bool loop) {
    const std::size_t n = c.frames();
    const auto i0 = static_cast<std::size_t>(cursor);
    const float t = static_cast<float>(cursor - static_cast<double>(i0));
    std::size_t i1 = i0 + 1;
    if (i1 >= n) i1 = loop ? 0 : i0;
    const auto cc = static_cast<std::size_t>(std::min(ch, c.channels - 1));
    const auto chs = static_cast<std::size_t>(c.channels);
    const float a = c.samples[i0 * chs + cc], b = c.samples[i1 * chs + cc];
    return a + (b - a) * t;
}

}  // namespace

void AudioModule::render(float* out, int frames, int channels, int sampleRate) {
    if (!out || frames <= 0 || channels <= 0) return;
    std::memset(out, 0, sizeof(float) * static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    if (sampleRate <= 0) return;

    if (publishMutex_.try_lock()) {
        if (publishedFresh_) {
            wanted_.swap(published_);
            publishedFresh_ = false;
        }
        publishMutex_.unlock();
    }
    if (paused()) return;

    // Follow the sources: new voices, restarts, stops; drop voices of vanished sources.
    for (auto it = voices_.begin(); it != voices_.end();) {
        bool alive = std::any_of(wanted_.begin(), wanted_.end(), [&](const Wanted& w) { return w.id == it->first; });
        it = alive ? std::next(it) : voices_.erase(it);
    }
    for (const Wanted& w : wanted_) {
        auto [it, fresh] = voices_.try_emplace(w.id);
        Voice& v = it->second;
        if (fresh) {
            // A source that was playing before the device saw it joins where it is.
            v.playCount = w.playCount;
            v.stopCount = w.stopCount;
            v.clip = w.clip;
            v.playing = w.playing && w.clip;
            v.cursor = w.clip ? static_cast<double>(w.position) * w.clip->sampleRate : 0.0;
        } else if (v.playCount != w.playCount) {
            v.playCount = w.playCount;
            v.stopCount = w.stopCount;
            v.clip = w.clip;
            v.playing = w.clip != nullptr;
            v.cursor = 0.0;
        } else if (v.stopCount != w.stopCount) {
            v.stopCount = w.stopCount;
            v.playing = false;
        }
    }

    const float master = master_.load();
    const float ramp = 1.0f / (0.005f * static_cast<float>(sampleRate));  // full swing in 5 ms
    for (const Wanted& w : wanted_) {
        Voice& v = voices_[w.id];
        if (!v.playing || !v.clip || v.clip->frames() == 0) continue;
        const AudioClip& c = *v.clip;
        const double step = std::max(0.0f, w.pitch) * static_cast<double>(c.sampleRate) / sampleRate;
        const float target = w.mute ? 0.0f : std::max(0.0f, w.volume) * master;
        const auto n = static_cast<double>(c.frames());
        for (int f = 0; f < frames && v.playing; ++f) {
            v.gain += std::clamp(target - v.gain, -ramp, ramp);
            float* frame = out + static_cast<std::ptrdiff_t>(f) * channels;
            if (channels == 1 && c.channels == 2) {
                frame[0] += v.gain * 0.5f * (sampleAt(c, v.cursor, 0, w.loop) + sampleAt(c, v.cursor, 1, w.loop));
            } else {
                for (int ch = 0; ch < channels; ++ch) frame[ch] += v.gain * sampleAt(c, v.cursor, ch, w.loop);
            }
            v.cursor += step;
            if (v.cursor >= n) {
                if (w.loop) v.cursor = std::fmod(v.cursor, n);
                else v.playing = false;
            }
        }
    }
    const std::size_t total = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
    for (std::size_t i = 0; i < total; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
