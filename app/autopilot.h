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
// A walk with "untilHeartLost": true goes into danger on purpose and ends when a heart is lost.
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
