// The kill sequence that hazard zones and laser-guarded zones share.
//
// Entry by the character: sound from the start, `yes` raised, die panel flag raised. Every
// frame while running: death pose flag raised, timer += scaled frame time; above 1.6 s the
// character is moved to its respawn point (every such frame: world position, and its rigid
// body stopped); the first frame above 1.7 s then ends the sequence: die panel flag, `yes`,
// one heart, death pose flag, in that order. The timer keeps its last value until the next idle frame sets
// it to 0, so an entry in between ends at once in its first step.
//
// Missing references: without an audio source the entry is silent; without the character
// or its respawn point the move is skipped. The sequence runs its course either way.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace game::kill {

inline constexpr float kMoveAfter = 1.6f;   ///< seconds; strictly greater moves
inline constexpr float kEndAfter = 1.7f;    ///< seconds; strictly greater ends
inline constexpr float kTimerStart = 0.1f;  ///< the timer before a zone's first step

/// The character entered: sound, running, die panel.
void start(const engine::Ref<engine::AudioSource>& sound, bool& yes);

/// Idle step: holds the timer at 0. Running step: raises the death pose and advances the
/// timer by `dt`. Returns whether the sequence is running.
bool advance(bool yes, float& timeLeft, float dt);

/// Sets the world position of `what` to that of `where` when both are there.
void moveTo(const engine::Ref<engine::Object>& what, const engine::Ref<engine::Object>& where);

/// Moves the character back like moveTo and stops its rigid body (linear and angular
/// velocity), so a long fall does not drive it into the floor at the respawn point.
void respawn(const engine::Ref<engine::Object>& character, const engine::Ref<engine::Object>& where);

/// Ends the sequence when the timer is above the end threshold.
void endIfDue(bool& yes, float timeLeft);

}  // namespace game::kill
