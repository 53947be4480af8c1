// Input as the platform reports it, one frame at a time.
//
// Screen positions are in pixels with the origin at the bottom-left corner and y up, so
// "up" on the screen is (0, 1). Touches are listed in the order their fingers went down;
// a touch's identifier is the smallest number not used by another finger at the moment it
// went down, so identifiers start at 0 and are reused. The mouse is a pointer with a
// negative identifier (-1 left, -2 right, -3 middle button). The backend turns its own
// events into InputEvents with the time given by the caller, so a recorded stream replays
// exactly (autopilot, tests).
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"

namespace engine {

/// A pointer press or release as delivered to an interface element.
struct PointerEvent {
    int pointerId = 0;
    glm::vec2 position{0.0f};
};

struct Touch {
    int id = 0;
    glm::vec2 position{0.0f};
};

/// Key codes: printable keys are their lower-case ASCII code; others below.
enum Key : int {
    KeyEscape = 27,
    KeySpace = 32,
    KeyLeft = 1000,
    KeyRight,
    KeyUp,
    KeyDown,
    KeyLeftShift,
};

struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, FocusLost, FocusGained, Quit };
    Kind kind = Kind::PointerMove;
    /// Touch slot (0, 1, ...) as the backend knows the finger, or a negative mouse button.
    /// For touches the engine assigns the reported identifier (see above).
    int pointer = 0;
    glm::vec2 position{0.0f};
    int key = 0;

    static InputEvent down(int pointer, glm::vec2 p) { return {Kind::PointerDown, pointer, p, 0}; }
    static InputEvent move(int pointer, glm::vec2 p) { return {Kind::PointerMove, pointer, p, 0}; }
    static InputEvent up(int pointer, glm::vec2 p) { return {Kind::PointerUp, pointer, p, 0}; }
    static InputEvent keyDown(int key) { return {Kind::KeyDown, 0, {}, key}; }
    static InputEvent keyUp(int key) { return {Kind::KeyUp, 0, {}, key}; }
};

class Input {
public:
    /// Current touches, in the order their fingers went down.
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    glm::vec2 mousePosition() const { return mouse_; }
    bool mouseHeld(int button = -1) const { return mouseButtons_.count(button) != 0; }

    bool keyHeld(int key) const { return keysHeld_.count(key) != 0; }
    bool keyPressedThisFrame(int key) const { return keysPressed_.count(key) != 0; }

    /// Named virtual buttons ("Jump"), pressed by on-screen controls registered under the name.
    void pressVirtual(std::string_view name);
    void releaseVirtual(std::string_view name);
    bool virtualHeld(std::string_view name) const;
    /// True in the frame in which the virtual button went down.
    bool virtualDown(std::string_view name) const;

    bool focused() const { return focused_; }

    // --- used by the runtime ------------------------------------------------------------
    /// Applies one frame's events. Pointer events are rewritten to carry the engine's
    /// touch identifiers; the rewritten list is returned for UI dispatch.
    std::vector<InputEvent> beginFrame(const std::vector<InputEvent>& events);

private:
    std::vector<Touch> touches_;
    std::unordered_map<int, int> slotToId_;  // backend finger slot -> reported identifier
    glm::vec2 mouse_{0.0f};
    std::unordered_set<int> mouseButtons_;
    std::unordered_set<int> keysHeld_, keysPressed_;
    std::unordered_set<std::string> virtualHeld_, virtualPressed_;
    bool focused_ = true;
};

}  // namespace engine
