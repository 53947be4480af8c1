// Synthesised clips: a few short game sounds described in content/sounds/*.json instead of
// shipped recordings. A description names one voice from the table below and its notes:
//
//   {"synth": "chime", "notes": [660, 880], "noteLength": 0.18, "volume": 0.6}
//
// keys: "synth" (required), "notes" (Hz, at least one), "noteLength" (s per note),
// "duration" (s, for the sustained voices), "volume" (0..1), "decay" (per second),
// "wobble" (Hz of a slow level change, hum only), "sampleRate". Unknown keys are errors,
// so a misspelt key is found rather than silently ignored.
//
// Every description makes a bounded clip: at most kMaxNotes notes and kMaxSeconds of
// sound (the length the voice makes of its notes and durations); past either it is an
// error, before a sample is made.
//
// "hum" is made to loop without a click: every partial and the wobble are rounded to a
// whole number of cycles over the clip, and the level never fades.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

#include "engine/audio/audio_clip.h"
#include "engine/core/json_reader.h"

namespace engine {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr std::size_t kMaxNotes = 32;
constexpr float kMaxSeconds = 10.0f;
constexpr float kChimeRing = 0.6f;  // seconds a chime's last note rings on

struct SynthParams {
    std::vector<float> notes;
    float noteLength = 0.15f;
    float duration = 0.5f;
    float volume = 0.8f;
    float decay = 0.0f;  // 0: the voice's own
    float wobble = 0.0f;
    int sampleRate = 22050;
};

using Voice = std::function<void(const SynthParams&, std::vector<float>&)>;

float seconds(std::size_t i, int rate) { return static_cast<float>(i) / static_cast<float>(rate); }
std::size_t framesFor(float s, int rate) { return static_cast<std::size_t>(std::max(0.0f, s) * static_cast<float>(rate)); }

/// Soft start and end over `ms` milliseconds, so notes begin and end without a click.
float edges(std::size_t i, std::size_t n, int rate, float ms = 4.0f) {
    const float ramp = ms * 0.001f * static_cast<float>(rate);
    const float a = std::min(1.0f, static_cast<float>(i) / ramp);
    const float b = std::min(1.0f, static_cast<float>(n - i) / ramp);
    return std::min(a, b);
}

/// Bell-like notes one after another, each ringing on under the next.
void chime(const SynthParams& p, std::vector<float>& out) {
    const float decay = p.decay > 0 ? p.decay : 6.0f;
    const float ring = kChimeRing;
    const std::size_t step = framesFor(p.noteLength, p.sampleRate);
    const std::size_t noteFrames = step + framesFor(ring, p.sampleRate);
    out.assign(step * (p.notes.size() - 1) + noteFrames, 0.0f);
    for (std::size_t k = 0; k < p.notes.size(); ++k) {
        const float f = p.notes[k];
        for (std::size_t i = 0; i < noteFrames; ++i) {
            const float t = seconds(i, p.sampleRate);
            const float tone = std::sin(kTwoPi * f * t) + 0.35f * std::sin(kTwoPi * 2.0f * f * t) +
                               0.12f * std::sin(kTwoPi * 3.01f * f * t);
            out[k * step + i] += 0.6f * tone * std::exp(-decay * t) * edges(i, noteFrames, p.sampleRate);
        }
    }
}

/// Rising notes that each hold for their length, the last one longer: a small fanfare.
void arpeggio(const SynthParams& p, std::vector<float>& out) {
    const float decay = p.decay > 0 ? p.decay : 2.5f;
    const std::size_t step = framesFor(p.noteLength, p.sampleRate);
    const std::size_t last = framesFor(p.noteLength * 4.0f, p.sampleRate);
    out.assign(step * (p.notes.size() - 1) + last, 0.0f);
    for (std::size_t k = 0; k < p.notes.size(); ++k) {
        const float f = p.notes[k];
        const std::size_t n = k + 1 == p.notes.size() ? last : step;
        for (std::size_t i = 0; i < n; ++i) {
            const float t = seconds(i, p.sampleRate);
            // A soft square-ish tone: odd harmonics falling off.
            const float tone = std::sin(kTwoPi * f * t) + 0.3f * std::sin(kTwoPi * 3.0f * f * t) +
                               0.12f * std::sin(kTwoPi * 5.0f * f * t);
            out[k * step + i] += 0.55f * tone * std::exp(-decay * t) * edges(i, n, p.sampleRate);
        }
    }
}

/// A harsh buzz: a sawtooth on the first note with a fast tremolo, fading at the end.
void buzz(const SynthParams& p, std::vector<float>& out) {
    const std::size_t n = framesFor(p.duration, p.sampleRate);
    out.assign(n, 0.0f);
    const float f = p.notes[0];
    for (std::size_t i = 0; i < n; ++i) {
        const float t = seconds(i, p.sampleRate);
        const float phase = f * t - std::floor(f * t);
        const float saw = 2.0f * phase - 1.0f;
        const float second = std::sin(kTwoPi * f * 1.5f * t) > 0.0f ? 0.4f : -0.4f;
        const float tremolo = 0.75f + 0.25f * std::sin(kTwoPi * 18.0f * t);
        const float fade = std::min(1.0f, static_cast<float>(n - i) / (0.08f * static_cast<float>(p.sampleRate)));
        out[i] = 0.5f * (saw + second) * tremolo * fade * edges(i, n, p.sampleRate);
    }
}

/// A steady, soft hum over the notes, made to loop seamlessly (see the top of the file).
void hum(const SynthParams& p, std::vector<float>& out) {
    const std::size_t n = std::max<std::size_t>(1, framesFor(p.duration, p.sampleRate));
    const float len = seconds(n, p.sampleRate);
    auto whole = [&](float hz) { return std::max(1.0f, std::round(hz * len)) / len; };
    const float wob = p.wobble > 0.0f ? whole(p.wobble) : 0.0f;
    out.assign(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        const float t = seconds(i, p.sampleRate);
        float s = 0.0f;
        for (float note : p.notes) {
            const float f = whole(note);
            s += std::sin(kTwoPi * f * t) + 0.25f * std::sin(kTwoPi * 2.0f * f * t);
        }
        const float level = wob > 0.0f ? 0.8f + 0.2f * std::sin(kTwoPi * wob * t) : 1.0f;
        out[i] = 0.5f * s / static_cast<float>(p.notes.size()) * level;
    }
}

/// A short tick: a falling blip on the first note with a little noise.
void click(const SynthParams& p, std::vector<float>& out) {
    const float decay = p.decay > 0 ? p.decay : 90.0f;
    const std::size_t n = framesFor(p.duration, p.sampleRate);
    out.assign(n, 0.0f);
    std::uint32_t noise = 0x9E3779B9u;  // fixed seed: the same clip every run
    float phase = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const float t = seconds(i, p.sampleRate);
        const float f = p.notes[0] * (1.0f - 0.5f * std::min(1.0f, t / std::max(p.duration, 1e-3f)));
        phase += f / static_cast<float>(p.sampleRate);
        noise = noise * 1664525u + 1013904223u;
        const float white = static_cast<float>(noise >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
        out[i] = (0.8f * std::sin(kTwoPi * phase) + 0.25f * white) * std::exp(-decay * t) * edges(i, n, p.sampleRate, 1.0f);
    }
}

struct VoiceEntry {
    const char* name;
    Voice make;
    float (*seconds)(const SynthParams&);  ///< length of the clip it makes
};

float notesLength(const SynthParams& p, float lastNote) {
    return p.noteLength * static_cast<float>(p.notes.size() - 1) + lastNote;
}
float chimeSeconds(const SynthParams& p) { return notesLength(p, p.noteLength + kChimeRing); }
float arpeggioSeconds(const SynthParams& p) { return notesLength(p, p.noteLength * 4.0f); }
float durationSeconds(const SynthParams& p) { return p.duration; }

const VoiceEntry kVoices[] = {
    {"chime", chime, chimeSeconds},   {"arpeggio", arpeggio, arpeggioSeconds}, {"buzz", buzz, durationSeconds},
    {"hum", hum, durationSeconds},    {"click", click, durationSeconds},
};

const char* const kKeys[] = {"synth", "notes", "noteLength", "duration", "volume", "decay", "wobble", "sampleRate"};

bool readPositive(const Json& j, const char* key, float& out, float maxValue, std::string& error) {
    if (!j.contains(key)) return true;
    auto f = finiteFloat(j[key]);
    if (!f || !(*f > 0.0f) || *f > maxValue) {
        error = std::string("\"") + key + "\" must be a number above 0 and at most " + std::to_string(maxValue);
        return false;
    }
    out = *f;
    return true;
}

}  // namespace

std::shared_ptr<AudioClip> synthesizeClip(std::string_view text, std::string& error) {
    JsonError why;
    auto doc = readJson(text, why);
    if (!doc) {
        error = why.text();
        return nullptr;
    }
    const Json& j = *doc;
    if (!j.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::none_of(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return it.key() == k; })) {
            error = "unknown key " + quotedName(it.key());
            return nullptr;
        }
    if (!j.contains("synth") || !j["synth"].is_string()) {
        error = "\"synth\" must name a voice (chime, arpeggio, buzz, hum, click)";
        return nullptr;
    }
    const std::string name = j["synth"].get<std::string>();
    const VoiceEntry* voice = nullptr;
    for (const auto& v : kVoices)
        if (name == v.name) voice = &v;
    if (!voice) {
        error = "unknown voice \"" + name + "\" (chime, arpeggio, buzz, hum, click)";
        return nullptr;
    }
    SynthParams p;
    if (!j.contains("notes") || !j["notes"].is_array() || j["notes"].empty() || j["notes"].size() > kMaxNotes) {
        error = "\"notes\" must be a list of 1 to " + std::to_string(kMaxNotes) + " frequencies in Hz";
        return nullptr;
    }
    for (const auto& n : j["notes"]) {
        auto f = finiteFloat(n);
        if (!f || !(*f > 0.0f) || *f > 20000.0f) {
            error = "\"notes\" must hold frequencies between 0 and 20000 Hz";
            return nullptr;
        }
        p.notes.push_back(*f);
    }
    float rate = static_cast<float>(p.sampleRate);
    if (!readPositive(j, "noteLength", p.noteLength, 10.0f, error) || !readPositive(j, "duration", p.duration, kMaxSeconds, error) ||
        !readPositive(j, "volume", p.volume, 1.0f, error) || !readPositive(j, "decay", p.decay, 1000.0f, error) ||
        !readPositive(j, "wobble", p.wobble, 100.0f, error) || !readPositive(j, "sampleRate", rate, 96000.0f, error))
        return nullptr;
    p.sampleRate = std::max(8000, static_cast<int>(rate));
    if (const float length = voice->seconds(p); length > kMaxSeconds) {
        error = "the sound would last " + std::to_string(length) + " s; a synthesised sound lasts at most " +
                std::to_string(static_cast<int>(kMaxSeconds)) + " s";
        return nullptr;
    }

    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = p.sampleRate;
    clip->channels = 1;
    voice->make(p, clip->samples);
    for (float& s : clip->samples) s = std::clamp(s * p.volume, -1.0f, 1.0f);
    return clip;
}

}  // namespace engine
