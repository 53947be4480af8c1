// A level-sized scene made in code: a walled floor with platforms, twenty-odd shapes of
// every kind, target pads, doors, translucent hazard areas, laser beams, a character, the
// key light, a camera behind the character and a touch interface (joystick, buttons,
// hearts, a label). The frame-rate measurement uses it when no level file is asked for, and
// it is a handy picture of everything the renderer draws.
#pragma once

namespace engine {
class Scene;
}

namespace bench {
void buildGeneratedLevel(engine::Scene& scene);
}  // namespace bench
