/*
 * Tests the two ways a clip is made: decoding WAV bytes and synthesizing a sound from a JSON
 * description. Valid input is checked by its samples, frame count and duration, and broken input
 * by a null result together with an error text. The failure tables match only a fragment of that
 * text, so the wording around it may change. The game's own sound files are also loaded and
 * checked for length, loudness and, for the hum, a clean loop.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/audio/audio_clip.h"
#include "tests/audio/audio_fixture.h"

using audiotest::wavBytes;

namespace {

std::shared_ptr<engine::AudioClip> decode(const std::vector<std::uint8_t>& b, std::string& error) {
    return engine::decodeWav(std::span(b.data(), b.size()), error);
}

TEST(Wav, DecodesPcmSamples) {
    std::string error;
    // 8-bit PCM is unsigned with silence at 128, so 0 maps to (0 - 128) / 128 = -1 and 128 maps to
    // 0.
    auto mono8 = decode(wavBytes(1, 8, 8000, {0, 128, 255}), error);
    ASSERT_TRUE(mono8) << error;
    EXPECT_EQ(mono8->sampleRate, 8000);
    EXPECT_EQ(mono8->frames(), 3u);
    EXPECT_FLOAT_EQ(mono8->samples[0], -1.0f);
    EXPECT_FLOAT_EQ(mono8->samples[1], 0.0f);

    // Samples are interleaved, so four values in two channels make two frames. 16384 / 32768 gives
    // 0.5, and the duration divides frames, not samples, by the rate.
    auto stereo16 = decode(wavBytes(2, 16, 44100, {-32768, 16384, 0, 32767}), error);
    ASSERT_TRUE(stereo16) << error;
    EXPECT_EQ(stereo16->channels, 2);
    EXPECT_EQ(stereo16->frames(), 2u);
    EXPECT_FLOAT_EQ(stereo16->samples[0], -1.0f);
    EXPECT_FLOAT_EQ(stereo16->samples[1], 0.5f);
    EXPECT_NEAR(stereo16->duration(), 2.0f / 44100.0f, 1e-9f);
}

TEST(Wav, SkipsOtherChunksAndReadsATruncatedDataChunkInWholeFrames) {
    // Six 16-bit values in two channels are three frames of 4 bytes, 12 data bytes in all.
    auto b = wavBytes(2, 16, 1000, {1, 2, 3, 4, 5, 6});
    // An odd-sized "LIST" chunk (padded to even) before "data".
    std::vector<std::uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    // Offset 36 is the end of the 12-byte RIFF header plus the 24-byte fmt chunk. The inserted
    // chunk declares 3 bytes but occupies 4, so a reader that ignores the padding would look for
    // "data" one byte too early.
    b.insert(b.begin() + 36, list.begin(), list.end());
    // Ten of the 12 data bytes remain, though the chunk header still declares 12. They hold two
    // whole frames, and the 2 bytes left over are dropped.
    b.resize(b.size() - 2);  // cut half of the last frame
    std::string error;
    auto c = decode(b, error);
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(c->frames(), 2u);
}

TEST(Wav, RejectsBrokenFiles) {
    auto good = wavBytes(1, 16, 1000, {1, 2});
    // Overwrites one little-endian 16-bit field in a copy of the valid file, so each such case has
    // a single fault. The offsets used below are 20 for the format tag, 22 for the channel count
    // and 34 for the bits per sample.
    auto withU16 = [&](std::size_t at, unsigned v) {
        auto b = good;
        b[at] = v & 0xff;
        b[at + 1] = (v >> 8) & 0xff;
        return b;
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* error;
    };
    // The cut lengths follow the file layout: 12 bytes end after the RIFF header, 28 end halfway
    // through the 16-byte fmt body, and 36 end just before the data chunk.
    const Case cases[] = {
        {"empty", {}, "not a RIFF WAVE"},
        {"not riff", std::vector<std::uint8_t>(64, 'x'), "not a RIFF WAVE"},
        {"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 12), "no fmt"},
        {"short fmt", std::vector<std::uint8_t>(good.begin(), good.begin() + 28), "fmt chunk too short"},
        {"float samples", withU16(20, 3), "only PCM"},
        {"three channels", withU16(22, 3), "channel count"},
        {"24 bits", withU16(34, 24), "24 bits"},
        {"no data", std::vector<std::uint8_t>(good.begin(), good.begin() + 36), "no data"},
    };
    for (const Case& c : cases) {
        // A new string for each case keeps an earlier message from satisfying the check.
        std::string error;
        EXPECT_FALSE(decode(c.bytes, error)) << c.what;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

TEST(Synth, GameSoundsLoadWithTheirCharacter) {
    const char* src = std::getenv("SHAPES_SOURCE_DIR");
    // Stops here when the variable is unset, because building a std::string from a null pointer is
    // undefined.
    ASSERT_TRUE(src);
    const std::string dir = std::string(src) + "/content/sounds/";
    struct Case {
        const char* file;
        float minSeconds, maxSeconds;
    };
    const Case cases[] = {
        {"door.json", 0.3f, 1.5f}, {"hazard.json", 0.45f, 0.55f}, {"win.json", 0.5f, 2.0f},
        {"hum.json", 1.0f, 4.0f},  {"click.json", 0.01f, 0.1f},   {"step.json", 0.02f, 0.2f},
    };
    for (const Case& c : cases) {
        std::string error;
        auto clip = engine::loadClipFile(dir + c.file, error);
        ASSERT_TRUE(clip) << c.file << ": " << error;
        EXPECT_GE(clip->duration(), c.minSeconds) << c.file;
        EXPECT_LE(clip->duration(), c.maxSeconds) << c.file;
        // The peak must lie above 0.05, so that the sound is audible, and at most 1.0, so that it
        // stays within full scale.
        float peak = 0.0f;
        for (float s : clip->samples) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.05f) << c.file;
        EXPECT_LE(peak, 1.0f) << c.file;
    }
    // The hum loops without a jump: its last sample leads smoothly into its first.
    std::string error;
    auto hum = engine::loadClipFile(dir + "hum.json", error);
    ASSERT_TRUE(hum);
    const auto& s = hum->samples;
    // The jump from the last sample back to the first may be no larger than the largest step
    // between neighbouring samples, plus 1% slack. A bigger one would be heard as a click on each
    // loop.
    const float wrap = std::fabs(s.front() - s.back());
    float largestStep = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i) largestStep = std::max(largestStep, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(wrap, largestStep * 1.01f);
}

TEST(Synth, RejectsBadDescriptions) {
    struct Case {
        const char* json;
        const char* error;
    };
    // The 1e39 rows are valid JSON numbers but exceed the largest float, about 3.4e38, so they
    // must be refused rather than become infinity. A misspelled or repeated key is an error too,
    // instead of being ignored.
    const Case cases[] = {
        {"not json", "malformed JSON"},
        {"[1, 2]", "not a JSON object"},
        {R"({"notes": [440]})", "\"synth\""},
        {R"({"synth": "whistle", "notes": [440]})", "unknown voice"},
        {R"({"synth": "chime"})", "\"notes\""},
        {R"({"synth": "chime", "notes": []})", "\"notes\""},
        {R"({"synth": "chime", "notes": [-5]})", "frequencies"},
        {R"({"synth": "buzz", "notes": [110], "duration": 0})", "\"duration\""},
        {R"({"synth": "buzz", "notes": [110], "duration": "long"})", "\"duration\""},
        {R"({"synth": "hum", "notes": [110], "volum": 0.5})", "unknown key 'volum'"},
        // 64 notes of 10 s at 96 kHz would be a quarter of a gigabyte of samples.
        {R"({"synth": "chime", "notes": [1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1],
             "noteLength": 10, "sampleRate": 96000})", "at most 10 s"},
        {R"({"synth": "arpeggio", "notes": [440, 550], "noteLength": 2.5})", "at most 10 s"},
        {R"({"synth": "hum", "notes": [110], "duration": 11})", "\"duration\""},
        {R"({"synth": "chime", "notes": [1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1]})", "\"notes\""},
        {R"({"synth": "click", "notes": [1e39]})", "frequencies"},
        {R"({"synth": "click", "notes": [440], "volume": 1e39})", "\"volume\""},
        {R"({"synth": "click", "notes": [440], "notes": [550]})", "duplicate key 'notes'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::synthesizeClip(c.json, error)) << c.json;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.json << ": " << error;
    }
}

}  // namespace
