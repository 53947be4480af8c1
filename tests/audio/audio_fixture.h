// A runtime with the audio module, a temporary content folder for fixture clips, and a
// small WAV writer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/content_path.h"
#include "engine/audio/audio_module.h"
#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "tests/support/scratch_dir.h"

namespace audiotest {

/// A PCM WAV file's bytes; `samples` are raw sample values (8-bit unsigned or 16-bit signed).
inline std::vector<std::uint8_t> wavBytes(int channels, int bits, int rate, const std::vector<int>& samples) {
    std::vector<std::uint8_t> b;
    auto u16 = [&](unsigned v) { b.push_back(v & 0xff); b.push_back((v >> 8) & 0xff); };
    auto u32 = [&](std::uint32_t v) { u16(v & 0xffff); u16(v >> 16); };
    // Byte by byte: inserting the four-character range into a still empty vector trips a
    // false -Wstringop-overflow in g++ 12's vector code at -O2.
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i])); };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * static_cast<std::size_t>(bits / 8));
    tag("RIFF"); u32(36 + dataBytes); tag("WAVE");
    tag("fmt "); u32(16); u16(1); u16(static_cast<unsigned>(channels)); u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate * channels * bits / 8)); u16(static_cast<unsigned>(channels * bits / 8)); u16(static_cast<unsigned>(bits));
    tag("data"); u32(dataBytes);
    for (int s : samples) {
        if (bits == 8) b.push_back(static_cast<std::uint8_t>(s));
        else u16(static_cast<unsigned>(s) & 0xffff);
    }
    return b;
}

struct AudioFixture {
    testsupport::ScratchDir scratch{"audio"};
    std::filesystem::path dir = scratch.path();
    engine::Runtime rt{(dir / "data").string()};
    engine::AudioModule* audio = nullptr;
    engine::Scene* scene = nullptr;

    AudioFixture() {
        std::filesystem::create_directories(dir / "content" / "sounds");
        engine::setContentDir((dir / "content").string());
        engine::registerAudioComponents(rt.registry());
        audio = static_cast<engine::AudioModule*>(&rt.addModule(engine::makeAudioModule()));
        scene = &rt.newScene("audio");
        rt.log().capture();
        // A one-second mono clip of a constant level at 1000 Hz sample rate.
        writeFile("sounds/second.wav", wavBytes(1, 16, 1000, std::vector<int>(1000, 16384)));
    }
    ~AudioFixture() { engine::setContentDir(""); }

    void writeFile(const std::string& rel, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(dir / "content" / rel, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    engine::AudioSource& source(const std::string& clip, bool loop = false) {
        auto& s = scene->createObject("speaker").add<engine::AudioSource>();
        s.clip = clip;
        s.loop = loop;
        return s;
    }

    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) rt.frame(dt);
    }

    /// Mean absolute level of `frames` mono frames rendered at 1000 Hz.
    float level(int frames) {
        std::vector<float> out(static_cast<std::size_t>(frames));
        audio->render(out.data(), frames, 1, 1000);
        float sum = 0.0f;
        for (float v : out) sum += v < 0 ? -v : v;
        return sum / static_cast<float>(frames);
    }
};

}  // namespace audiotest
