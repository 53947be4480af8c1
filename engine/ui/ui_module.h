// The interface module: registers the interface elements and the joystick, routes pointer
// presses, drags and releases to elements.
//
// Routing, in frame step 1: a press goes to the topmost active element under the pointer
// whose UiRect is a raycast target (children over their parents, later siblings over
// earlier ones); the event is delivered to that element or, when it has no pointer
// receiver (a label on a button, a joystick's handle), to its nearest ancestor that has
// one. A raycast target without any receiver up its chain swallows the press (a panel over
// the game). Moves of a pressed pointer go to the element that got the press as drags, and
// its release goes there too, wherever the pointer is, and even when the element was
// hidden or disabled since the press (a hidden hold button still lets go); when the window
// loses focus every pressed element gets its release at once. While the advertising service
// captures the pointer (an interstitial on screen), presses reach no element.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/module.h"
#include "engine/core/registry.h"
#include "engine/core/math.h"

namespace engine {

class Object;
class Scene;

void registerUiComponents(ComponentRegistry& registry);
std::unique_ptr<Module> makeUiModule();

/// Every object with an active UiRect, in drawing order (back to front): a depth-first walk
/// of the scene's top-level objects in creation order, each object before its children.
void collectUiElements(Scene& scene, std::vector<Object*>& out);
/// The element a press at `p` hits (before the walk up to a receiver), or null.
Object* uiElementAt(Scene& scene, glm::vec2 p);
/// The object that receives a press at `p`: the hit element or its nearest ancestor with a
/// pointer receiver; null when nothing is hit or the hit element swallows the press.
Object* uiPressTarget(Scene& scene, glm::vec2 p);

}  // namespace engine
