// What the web page shows its tests and scripts of the running game, as a JSON object
// (window.shapesState): frames run, whether the page has the focus, the scene, the character's place, the camera's place and
// direction, the drawable size, the interface elements' rectangles, the unlocked levels as
// the save file holds them, and the autopilot's progress and exit code once the run is over.
#pragma once

#include <optional>
#include <string>

namespace engine { class Runtime; }

namespace app {

class Autopilot;

std::string describeForPage(engine::Runtime& rt, int frames, const Autopilot* pilot, std::optional<int> exitCode);

}  // namespace app
