// UiRect layout: an element's rectangle follows from its parent's rectangle (the screen at
// the top level), its anchors, pivot, offset and size, with offsets and sizes in layout
// pixels multiplied by the element's scale. Parents are laid out first, recursively; an
// object whose parent carries no UiRect is laid out against the screen.
#include <algorithm>

#include "engine/core/object.h"
#include "engine/ui/ui.h"

namespace engine {

float UiRect::effectiveScale(glm::vec2 screen) const {
    if (scale > 0.0f) return scale;
    const float shorter = std::min(screen.x, screen.y);
    return shorter > 0.0f ? shorter / 720.0f : 1.0f;
}

ScreenRect UiRect::screenRect(glm::vec2 screen) const {
    ScreenRect parentRect{glm::vec2(0.0f), screen};
    if (Object* p = object().parent())
        if (auto* pr = p->find<UiRect>()) parentRect = pr->screenRect(screen);
    return layout(parentRect, screen);
}

ScreenRect UiRect::layout(const ScreenRect& parentRect, glm::vec2 screen) const {
    const float s = effectiveScale(screen);
    const glm::vec2 a = parentRect.min + anchorMin * parentRect.size();
    const glm::vec2 b = parentRect.min + anchorMax * parentRect.size();
    const glm::vec2 sz = (b - a) + size * s;
    const glm::vec2 pivotPoint = a + (b - a) * pivot + position * s;
    ScreenRect r;
    r.min = pivotPoint - pivot * sz;
    r.max = r.min + sz;
    return r;
}

}  // namespace engine
