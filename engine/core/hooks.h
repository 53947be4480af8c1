// The engine's calls into components, as bits. A component class is put on the list of a
// step only when it overrides that step's hook, so the frame loop never makes an empty
// virtual call (see Component and computeHooks).
#pragma once

#include <cstdint>
#include <type_traits>

namespace engine {

class Component;
class Collider;
struct PointerEvent;

enum Hook : std::uint32_t {
    HookActivate = 1u << 0,
    HookFrame = 1u << 1,
    HookPhysicsStep = 1u << 2,
    HookEnter = 1u << 3,
    HookLeave = 1u << 4,
    HookRootMotion = 1u << 5,
    HookPointerDown = 1u << 6,
    HookPointerUp = 1u << 7,
    HookEnable = 1u << 8,
    HookDisable = 1u << 9,
    HookQuit = 1u << 10,
    HookPointerDrag = 1u << 11,
};

namespace detail {
// &T::onFrame names the class in which lookup finds onFrame: Component itself when T does
// not override it.
template <class T, class Member, class Base>
constexpr bool overrides = !std::is_same_v<Member, Base>;
}  // namespace detail

/// The hooks that component class T overrides.
template <class T>
constexpr std::uint32_t computeHooks();

}  // namespace engine
