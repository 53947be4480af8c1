// What the web page shows its tests and scripts of the running game, as a JSON object
// (window.shapesState): frames run and presses received, whether the page has the focus,
// the scene, the character's place, the camera's place and direction, the drawable size,
// the interface elements' rectangles, the unlocked levels as the save file holds them, and
// the autopilot's progress and exit code once the run is over.
#pragma once

#include <optional>
#include <string>

namespace engine { class Runtime; }

namespace app {

class Autopilot;

/// What the play loop counted: frames run, and presses the platform delivered (one per tap).
struct LoopCounts {
    int frames = 0;
    long presses = 0;
};

std::string describeForPage(engine::Runtime& rt, LoopCounts counts, const Autopilot* pilot, std::optional<int> exitCode);

}  // namespace app
