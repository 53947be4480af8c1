// SdlEventTranslator: SDL's events as the engine's InputEvents.
//
// Positions become pixels of the drawable with the origin at the bottom-left (y up). The
// mouse is pointer -1 (left), -2 (right), -3 (middle). Each finger gets the smallest free
// slot (0, 1, ...) while it is down; the engine gives touches their own identifiers from
// these. Mouse events that SDL makes up from touches, and touch events it makes up from the
// mouse, are dropped so nothing counts twice. Keys give their lower-case ASCII code or an
// engine::Key; auto-repeats are dropped.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/math.h"

namespace engine {

class SdlEventTranslator {
public:
    /// Window size in SDL's coordinates and drawable size in pixels (they differ on high-DPI screens).
    void setSizes(glm::ivec2 window, glm::ivec2 drawable);
    /// Appends the InputEvents for `e`. Returns false when `e` asks to quit.
    bool translate(const SDL_Event& e, std::vector<InputEvent>& out);
    /// The engine key code for an SDL key, or 0 for keys the game does not use.
    static int keyCode(SDL_Keycode key);

private:
    glm::vec2 mousePixels(int x, int y) const;
    int slotFor(SDL_FingerID finger, bool create);

    glm::ivec2 window_{1, 1}, drawable_{1, 1};
    std::unordered_map<SDL_FingerID, int> slots_;
    std::uint32_t heldButtons_ = 0;  // bit i: mouse pointer -(i+1) is down
};

}  // namespace engine
