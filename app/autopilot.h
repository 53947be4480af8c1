// Autopilot: plays the game through the real input path from a short solution script.
//
// It puts a finger on the on-screen joystick and moves it so the character walks toward a
// point (converting the wanted world direction into the camera-relative joystick vector the
// player would push), taps the take and throw buttons, drags the camera field and taps
// menu buttons, one step after the other. It never moves objects or sets game state itself:
// everything it does arrives as touch events, exactly as a player's fingers would.
//
// Script (JSON, content/solutions/levelNN.json):
//   { "name": "...", "goal": {"flag": "unlocklevel2.yes2"},
//     "expect": {"cues": {"sounddoor": 1}, "heartsLost": 0},
//     "steps": [ {"take": "Box1"}, {"walk": [3, 4]}, {"carryTo": [5, 0]}, {"throw": "Box1"},
//                {"wait": 1.5}, {"drag": 120}, {"tap": "/HUD/PauseButton"}, {"waitScene": 1},
//                {"expectInactive": "/Menu/Locks/Lock2"}, {"expectSave": {"levvel2": 1}} ] }
// A walk with "untilHeartLost": true goes into danger on purpose and ends when a heart is lost;
// with "untilDying": true it ends as soon as a kill sequence begins (the die panel is up).
// A walk or carryTo with "for": s pushes toward the point for s seconds and then ends, wherever
// the character got (pressing a shape against a wall on purpose).
// A drag with "walking": [x, z] uses two fingers at once: the thumb walks toward the point, the
// drag finger lands after it, the thumb lifts halfway through the drag, and the step fails
// unless the camera turned by exactly the dragged pixels.
// {"expectNear": ["Box1", [x, z]], "within": 1} fails unless the shape lies that close to (x, z).
// expectActive/expectInactive test the object's own active flag (not its parents').
// A step may give "timeout" (seconds of game time, default 20) and "within" (metres).
// The run succeeds when every step is done and the goal flag is raised (if a goal is given),
// and every expectation holds; it fails at the first step that cannot finish, saying which
// and where the character stood.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/input.h"
#include "engine/core/math.h"

namespace engine {
class Runtime;
class Object;
}  // namespace engine

namespace app {

class Autopilot {
public:
    /// Reads a solution script. Nothing with the reason in `error` when it cannot be used.
    static std::optional<Autopilot> load(const std::string& path, std::string& error);
    /// Reads a solution script from its text; `name` stands for the file in messages.
    static std::optional<Autopilot> parse(std::string_view text, const std::string& name, std::string& error);

    /// Adds this frame's touch events.
    void beforeFrame(engine::Runtime& rt, std::vector<engine::InputEvent>& events);
    /// Watches the outcome of the frame (cue sounds, hearts, unlocks, the current step).
    void afterFrame(engine::Runtime& rt);

    bool finished() const { return finished_; }
    bool succeeded() const { return succeeded_; }
    /// What happened, one line per event, and the verdict.
    const std::vector<std::string>& journal() const { return journal_; }

private:
    struct Step {
        nlohmann::json script;
        std::string kind;
        float timeout = 20.0f;
    };
    enum class Finger { Up, Down };

    void startStep(engine::Runtime& rt);
    bool runStep(engine::Runtime& rt, std::vector<engine::InputEvent>& events);
    bool walkToward(engine::Runtime& rt, glm::vec2 target, float within, bool byCarryPoint,
                    std::vector<engine::InputEvent>& events);
    void releaseJoystick(std::vector<engine::InputEvent>& events);
    /// The camera angle and degrees per pixel of the character's orbit input.
    bool orbitAngle(engine::Runtime& rt, float& degrees, float& perPixel) const;
    bool tapElement(engine::Runtime& rt, const std::string& path, std::vector<engine::InputEvent>& events);
    void fail(engine::Runtime& rt, const std::string& why);
    void note(const std::string& line);
    std::string describe(const Step& s) const;
    std::string where(engine::Runtime& rt) const;
    void watch(engine::Runtime& rt);

    std::string name_;
    std::vector<Step> steps_;
    std::string goalOwner_, goalName_;
    std::map<std::string, int> expectCues_;
    int expectHeartsLost_ = 0;

    std::size_t current_ = 0;
    bool stepStarted_ = false;
    float stepTime_ = 0.0f;  // game seconds in the current step
    int stepFrames_ = 0;
    glm::vec2 dragFrom_{0.0f};
    float dragDone_ = 0.0f;
    bool dragPressed_ = false;
    bool dragReleased_ = false;
    int dragSettle_ = 0;
    float dragAngleFrom_ = 0.0f;        // the orbit's camera angle when a two-finger drag began
    float dragDegreesPerPixel_ = 0.0f;

    // The joystick finger (touch slot 0) and the tapping finger (slot 1).
    bool stickDown_ = false;
    glm::vec2 stickCenter_{0.0f};
    bool tapDown_ = false;
    int tapHeld_ = 0;
    bool tapped_ = false;  // the current step's tap is done
    glm::vec2 tapAt_{0.0f};

    // What is watched.
    std::map<std::string, int> cueCounts_;
    std::map<const void*, int> sourcePlays_;
    int lastHealth_ = -1000;
    int heartsLost_ = 0;
    int heartsAtStepStart_ = 0;
    std::map<std::string, double> flags_;
    int lastScene_ = -1;
    const void* lastScenePtr_ = nullptr;
    int sceneFrames_ = 0;

    bool finished_ = false;
    bool succeeded_ = false;
    std::vector<std::string> journal_;
};

}  // namespace app
