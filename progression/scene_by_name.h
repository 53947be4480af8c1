// SceneByName: loads a scene that is found by its name in the scene list rather than by a
// fixed build index. The practice yard sits after every level in the list, and levels are
// added before it, so its build index moves; the main menu's Practice button and the yard's
// own Retry buttons name it instead ("Practice Yard").
//
// The load itself is the menu's: `menu` (or, when unset, a menu on the component's own
// object) resets the carry state and shows its loading screen, exactly as for a level.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "progression/menus.h"

namespace engine { class SceneSource; }

namespace game {

/// The first build index whose scene is called `name`, or -1 when none is.
int buildIndexNamed(const engine::SceneSource& scenes, const std::string& name);

class SceneByName : public engine::Component {
public:
    engine::Ref<MenuBase> menu;  ///< the menu that loads; null: the one on this object

    /// Loads the scene called `name` through the menu. A name the scene list does not hold
    /// is logged as a warning and nothing else happens.
    void Loadscene(const std::string& name);
};

}  // namespace game
