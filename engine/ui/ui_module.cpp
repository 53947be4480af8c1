// Pointer routing for the interface (see ui_module.h for the rules). The routing state is
// per scene (a SceneSystem), so a scene change drops presses that belonged to the old one.
#include "engine/ui/ui_module.h"

#include <algorithm>
#include <unordered_map>

#include "engine/ads/ads.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/ui/ui.h"

namespace engine {

namespace {

constexpr std::uint32_t kPointerHooks = HookPointerDown | HookPointerUp | HookPointerDrag;

bool takesPointer(const Object& o) {
    for (auto& c : o.components())
        if ((c->hooks() & kPointerHooks) && c->isActive()) return true;
    return false;
}

void walk(Object& o, std::vector<Object*>& out) {
    if (!o.activeInHierarchy()) return;
    if (auto* r = o.find<UiRect>(); r && r->enabled()) out.push_back(&o);
    for (Object* c : o.children()) walk(*c, out);
}

struct PointerRouting : SceneSystem {
    explicit PointerRouting(Scene&) {}
    std::unordered_map<int, Ref<Object>> pressed;  // pointer id -> element that got the press
};

// The release reaches the element even when it was hidden or disabled after the press: a
// hold button hidden under a finger must still let go when that finger lifts. Components
// that were never activated get nothing, as with every other event.
void releasePointer(PointerRouting& routing, int pointer, const PointerEvent& e) {
    auto it = routing.pressed.find(pointer);
    if (it == routing.pressed.end()) return;
    Ref<Object> target = it->second;
    routing.pressed.erase(it);
    if (!target) return;
    const auto& comps = target->components();
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if ((c->hooks() & HookPointerUp) && c->activated()) c->onPointerUp(e);
    }
}

class UiModule : public Module {
public:
    void dispatchInput(Scene& scene, const std::vector<InputEvent>& events) override {
        auto& routing = scene.system<PointerRouting>();
        AdsService* ads = scene.runtime().service<AdsService>();
        for (const InputEvent& e : events) {
            using K = InputEvent::Kind;
            const PointerEvent pe{e.pointer, e.position};
            switch (e.kind) {
                case K::PointerDown: {
                    // A pointer pressed again without a release we saw: let its element go first.
                    releasePointer(routing, e.pointer, pe);
                    if (ads && ads->capturesPointer()) break;
                    if (Object* target = uiPressTarget(scene, e.position)) {
                        routing.pressed[e.pointer] = Ref<Object>(target);
                        scene.sendPointerDown(*target, pe);
                    }
                    break;
                }
                case K::PointerMove: {
                    auto it = routing.pressed.find(e.pointer);
                    if (it != routing.pressed.end())
                        if (Object* target = it->second.get()) scene.sendPointerDrag(*target, pe);
                    break;
                }
                case K::PointerUp: releasePointer(routing, e.pointer, pe); break;
                case K::FocusLost: {
                    // Releases will not come while the window is away: let every pressed element go.
                    std::vector<int> ids;
                    for (auto& [id, target] : routing.pressed) ids.push_back(id);
                    std::sort(ids.begin(), ids.end());
                    for (int id : ids) releasePointer(routing, id, PointerEvent{id, scene.runtime().input().mousePosition()});
                    break;
                }
                default: break;
            }
        }
    }
};

}  // namespace

void collectUiElements(Scene& scene, std::vector<Object*>& out) {
    out.clear();
    for (Object* root : scene.roots()) walk(*root, out);
}

Object* uiElementAt(Scene& scene, glm::vec2 p) {
    std::vector<Object*> elements;
    collectUiElements(scene, elements);
    const glm::vec2 screen = scene.runtime().screenSize();
    // Background elements only where nothing else is.
    for (bool background : {false, true})
        for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
            auto* r = (*it)->find<UiRect>();
            if (r->raycastTarget && r->background == background && r->screenRect(screen).contains(p)) return *it;
        }
    return nullptr;
}

Object* uiPressTarget(Scene& scene, glm::vec2 p) {
    for (Object* o = uiElementAt(scene, p); o; o = o->parent())
        if (takesPointer(*o)) return o;
    return nullptr;
}

std::unique_ptr<Module> makeUiModule() { return std::make_unique<UiModule>(); }

}  // namespace engine
