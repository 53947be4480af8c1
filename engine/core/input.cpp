/*
 * Turns each frame's raw events into state that can be polled and a rewritten list for dispatch.
 * beginFrame clears the pressed-this-frame sets and then applies the events in order, so held
 * state carries over between frames while a press lasts for one. A finger lives in two linked
 * places, slotToId_ and touches_, which gain and lose it together.
 */
#include "engine/core/input.h"

#include <algorithm>

namespace engine {

void Input::pressVirtual(std::string_view name) {
    std::string n(name);
    // Only a press from the released state is recorded as new; pressing a button that is already
    // held adds nothing.
    if (!virtualHeld_.count(n)) virtualPressed_.insert(n);
    virtualHeld_.insert(n);
}

void Input::releaseVirtual(std::string_view name) { virtualHeld_.erase(std::string(name)); }

bool Input::virtualHeld(std::string_view name) const { return virtualHeld_.count(std::string(name)) != 0; }

bool Input::virtualDown(std::string_view name) const { return virtualPressed_.count(std::string(name)) != 0; }

std::vector<InputEvent> Input::beginFrame(const std::vector<InputEvent>& events) {
    keysPressed_.clear();
    // UI elements press virtual buttons while this frame's events are dispatched, after this.
    virtualPressed_.clear();

    std::vector<InputEvent> out;
    out.reserve(events.size());
    // Taken by value, since a touch's slot number is overwritten with its identifier before the
    // event is passed on.
    for (InputEvent e : events) {
        using K = InputEvent::Kind;
        switch (e.kind) {
            case K::PointerDown:
            case K::PointerMove:
            case K::PointerUp: {
                // Mouse buttons keep their negative numbers and never enter touches_.
                if (e.pointer < 0) {
                    mouse_ = e.position;
                    if (e.kind == K::PointerDown) mouseButtons_.insert(e.pointer);
                    if (e.kind == K::PointerUp) mouseButtons_.erase(e.pointer);
                    out.push_back(e);
                    break;
                }
                if (e.kind == K::PointerDown) {
                    if (slotToId_.count(e.pointer)) break;  // already down: ignore the repeat
                    // Takes the lowest free identifier: with 0 and 1 down, lifting 0 gives the
                    // next finger 0, yet it is listed after 1.
                    int id = 0;
                    while (std::any_of(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == id; })) ++id;
                    slotToId_[e.pointer] = id;
                    touches_.push_back({id, e.position});
                    e.pointer = id;
                    out.push_back(e);
                } else {
                    auto it = slotToId_.find(e.pointer);
                    if (it == slotToId_.end()) break;  // a move or release of a finger we never saw go down
                    // Copied out because the erase on release invalidates the iterator, and the
                    // outgoing event still needs the identifier.
                    int id = it->second;
                    auto t = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& x) { return x.id == id; });
                    if (t != touches_.end()) t->position = e.position;
                    if (e.kind == K::PointerUp) {
                        if (t != touches_.end()) touches_.erase(t);
                        slotToId_.erase(it);
                    }
                    e.pointer = id;
                    out.push_back(e);
                }
                break;
            }
            case K::KeyDown:
                // A repeat of a held key still reaches the output list but does not count as a new
                // press.
                if (!keysHeld_.count(e.key)) keysPressed_.insert(e.key);
                keysHeld_.insert(e.key);
                out.push_back(e);
                break;
            case K::KeyUp:
                keysHeld_.erase(e.key);
                out.push_back(e);
                break;
            case K::FocusLost: focused_ = false; out.push_back(e); break;
            case K::FocusGained: focused_ = true; out.push_back(e); break;
            case K::Quit: out.push_back(e); break;
        }
    }
    return out;
}

}  // namespace engine
