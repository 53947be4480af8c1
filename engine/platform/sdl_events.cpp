/*
 * Turns raw SDL events into the engine's InputEvents, one SDL event at a time. The translator
 * carries state between calls: the two sizes scale positions, a bit mask remembers which mouse
 * buttons are down, and a map ties finger ids to slots. Events must therefore be fed in the order
 * SDL delivers them, with setSizes called before pointer events arrive and again when the window
 * changes size. Unhandled events add nothing to the output.
 */
#include "engine/platform/sdl_events.h"

namespace engine {

namespace {
// SDL button -> engine pointer: left -1, right -2, middle -3.
int pointerForButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return -1;
        case SDL_BUTTON_RIGHT: return -2;
        case SDL_BUTTON_MIDDLE: return -3;
        // Zero means no pointer, and translate drops the button event on seeing it.
        default: return 0;
    }
}
}  // namespace

void SdlEventTranslator::setSizes(glm::ivec2 window, glm::ivec2 drawable) {
    // Sizes below 1 are raised to 1, because mousePixels divides by window_.
    window_ = glm::max(window, glm::ivec2(1));
    drawable_ = glm::max(drawable, glm::ivec2(1));
}

glm::vec2 SdlEventTranslator::mousePixels(int x, int y) const {
    // With an 800x600 window and a 1600x1200 drawable, k is (2, 2) and the mouse at (100, 50)
    // becomes (200, 1100).
    glm::vec2 k = glm::vec2(drawable_) / glm::vec2(window_);
    return {static_cast<float>(x) * k.x, static_cast<float>(drawable_.y) - static_cast<float>(y) * k.y};
}

// A finger keeps its slot until it lifts, so gaps can open: with slots 0 and 1 taken, lifting the
// first finger lets the next one down take 0 while the other stays 1. Returns -1 for an unknown
// finger when create is false.
int SdlEventTranslator::slotFor(SDL_FingerID finger, bool create) {
    if (auto it = slots_.find(finger); it != slots_.end()) return it->second;
    if (!create) return -1;
    auto used = [&](int slot) {
        for (auto& entry : slots_)
            if (entry.second == slot) return true;
        return false;
    };
    int slot = 0;
    while (used(slot)) ++slot;
    slots_[finger] = slot;
    return slot;
}

int SdlEventTranslator::keyCode(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE: return KeyEscape;
        case SDLK_SPACE: return KeySpace;
        case SDLK_LEFT: return KeyLeft;
        case SDLK_RIGHT: return KeyRight;
        case SDLK_UP: return KeyUp;
        case SDLK_DOWN: return KeyDown;
        case SDLK_LSHIFT: return KeyLeftShift;
        case SDLK_AC_BACK: return KeyEscape;  // a phone's back key works like Escape
        default: break;
    }
    // Has to come before the printable range below, which would return 'A' as 65 instead of 97.
    if (key >= 'A' && key <= 'Z') return key - 'A' + 'a';
    if (key > 32 && key < 127) return static_cast<int>(key);  // printable keys are their ASCII code
    return 0;
}

bool SdlEventTranslator::translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    switch (e.type) {
        case SDL_QUIT:
            out.push_back({InputEvent::Kind::Quit, 0, {}, 0});
            return false;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            int p = pointerForButton(e.button.button);
            if (p == 0) break;
            // Pointers -1, -2 and -3 map to bits 0, 1 and 2.
            std::uint32_t bit = 1u << (-p - 1);
            glm::vec2 pos = mousePixels(e.button.x, e.button.y);
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                heldButtons_ |= bit;
                out.push_back(InputEvent::down(p, pos));
            } else if (heldButtons_ & bit) {
                // A release goes out only if its press was recorded here, so a button pressed
                // before the translator saw it gives no unmatched up.
                heldButtons_ &= ~bit;
                out.push_back(InputEvent::up(p, pos));
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            glm::vec2 pos = mousePixels(e.motion.x, e.motion.y);
            if (heldButtons_ == 0) {
                out.push_back(InputEvent::move(-1, pos));  // the mouse position, no drag
                break;
            }
            // One move per held button: with left and right down, pointers -1 and -2 both get the
            // same position.
            for (int i = 0; i < 3; ++i)
                if (heldButtons_ & (1u << i)) out.push_back(InputEvent::move(-(i + 1), pos));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            // SDL gives finger positions as fractions of the window with y down. On a 1000x500
            // drawable, (0.25, 0.2) becomes (250, 400).
            glm::vec2 pos(e.tfinger.x * static_cast<float>(drawable_.x), (1.0f - e.tfinger.y) * static_cast<float>(drawable_.y));
            int slot = slotFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0) break;  // a finger we never saw go down
            if (e.type == SDL_FINGERDOWN) {
                out.push_back(InputEvent::down(slot, pos));
            } else if (e.type == SDL_FINGERMOTION) {
                out.push_back(InputEvent::move(slot, pos));
            } else {
                out.push_back(InputEvent::up(slot, pos));
                // Frees the slot for the next finger that goes down.
                slots_.erase(e.tfinger.fingerId);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) break;
            int k = keyCode(e.key.keysym.sym);
            if (k == 0) break;
            out.push_back(e.type == SDL_KEYDOWN ? InputEvent::keyDown(k) : InputEvent::keyUp(k));
            break;
        }
        case SDL_WINDOWEVENT:
            // A hidden or minimised window counts as gone, like one that lost the focus.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_HIDDEN ||
                e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                out.push_back({InputEvent::Kind::FocusLost, 0, {}, 0});
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) out.push_back({InputEvent::Kind::FocusGained, 0, {}, 0});
#ifdef __EMSCRIPTEN__
            // A page in a background tab (or a phone's other app) is hidden rather than unfocused.
            if (e.window.event == SDL_WINDOWEVENT_HIDDEN) out.push_back({InputEvent::Kind::FocusLost, 0, {}, 0});
            if (e.window.event == SDL_WINDOWEVENT_SHOWN) out.push_back({InputEvent::Kind::FocusGained, 0, {}, 0});
#endif
            break;
        case SDL_APP_WILLENTERBACKGROUND: out.push_back({InputEvent::Kind::FocusLost, 0, {}, 0}); break;
        case SDL_APP_DIDENTERFOREGROUND: out.push_back({InputEvent::Kind::FocusGained, 0, {}, 0}); break;
        default: break;
    }
    return true;
}

}  // namespace engine
