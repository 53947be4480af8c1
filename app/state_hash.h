// A hash of the state of the scene as far as a player sees it: every object's name, active
// flag and world placement, in scene order, bit for bit. Two runs that print the same
// hashes moved everything the same way (a replay against its recording).
#pragma once

#include <cstdint>

namespace engine { class Runtime; }

namespace app {

/// FNV-1a over the current scene's objects; 0 without a scene.
std::uint64_t stateHash(engine::Runtime& rt);

}  // namespace app
