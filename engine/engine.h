// One call that makes a Runtime a full engine: registers every engine component and adds
// the modules in frame order (interface, physics, animation, audio). Rendering is added by
// the desktop backend when there is a window.
#pragma once

namespace engine {
class Runtime;
void installEngine(Runtime& runtime);
}  // namespace engine
