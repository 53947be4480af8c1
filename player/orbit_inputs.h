// The orbit input members: one named class per manifest line (orbit_inputs.inl), each a
// real class registered under its own name, and the manifest as a table for tools and tests.
#pragma once

#include <cstddef>

#include "player/orbit_input.h"

namespace engine { class ComponentRegistry; }

namespace game {

#define ORBIT_INPUT(Name, Poses, Steer, Ox, Oy, Oz, Height, Speed)                              \
    class Name final : public OrbitInput<Name, Poses, OrbitSteer::Steer> {                     \
    public:                                                                                     \
        static constexpr OrbitRow row{#Name, Poses, OrbitSteer::Steer, {Ox, Oy, Oz}, Height, Speed}; \
    };
#include "player/orbit_inputs.inl"
#undef ORBIT_INPUT

/// Every member's row, in manifest order.
inline constexpr OrbitRow kOrbitRows[] = {
#define ORBIT_INPUT(Name, ...) Name::row,
#include "player/orbit_inputs.inl"
#undef ORBIT_INPUT
};
inline constexpr std::size_t kOrbitMemberCount = sizeof(kOrbitRows) / sizeof(kOrbitRows[0]);

/// Registers every member under its class name with the fields a scene may set.
void registerOrbitInputs(engine::ComponentRegistry& registry);

}  // namespace game
