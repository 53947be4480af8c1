// Recording and replaying a run's input: every frame's length, screen size and platform
// events (the autopilot's touches included), so that a replay drives the runtime exactly as
// the recorded run did. A player who meets a bug can send the file.
//
// The file is text, one frame per line followed by its events, floats in hexadecimal so
// they come back bit for bit:
//
//   shape-carrier input 1
//   scene 1
//   frame 0x1.111112p-6 1280 720 2
//   down 100 0x1.2cp+7 0x1.2cp+7 0
//   move 100 0x1.4p+7 0x1.2cp+7 0
//
// A replay reads the whole file first and refuses a damaged one with its line.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/platform.h"

namespace app {

/// One recorded frame: what went into Runtime::frame.
struct RecordedFrame {
    float dt = 0.0f;
    glm::ivec2 size{0};
    std::vector<engine::InputEvent> events;
};

struct Recording {
    int scene = 0;
    std::vector<RecordedFrame> frames;
};

/// Most events a frame of a recording may hold (a hand has ten fingers; a frame of a
/// real run holds a few).
constexpr std::size_t kMaxRecordedEvents = 256;

class InputRecorder {
public:
    /// Starts a recording of a run that starts in `scene`. Nothing (with why) when the file cannot be written.
    static std::unique_ptr<InputRecorder> open(const std::string& path, int scene, std::string& error);
    ~InputRecorder();
    /// Adds one frame; written through at once, so a crash keeps every frame before it.
    void frame(float dt, glm::ivec2 size, const std::vector<engine::InputEvent>& events);

private:
    explicit InputRecorder(std::FILE* f) : file_(f) {}
    std::FILE* file_;
};

/// Reads a recording; nothing, with the reason and line in `error`, when it is damaged.
std::optional<Recording> readRecording(const std::string& text, std::string& error);

/// Plays a recording back as the platform: its frame lengths, sizes and events, then the end.
class ReplayPlatform final : public engine::Platform {
public:
    explicit ReplayPlatform(Recording recording) : recording_(std::move(recording)) {}
    bool pollEvents(std::vector<engine::InputEvent>& out) override;
    float frameTime() override;
    glm::ivec2 screenSize() const override;

private:
    Recording recording_;
    std::size_t next_ = 0;  ///< the frame pollEvents hands out next
};

}  // namespace app
