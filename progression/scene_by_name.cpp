/*
 * Looks a scene name up in the scene list and passes the resulting build index to a menu, which
 * does the loading. Without a menu or a match it logs a warning and stops.
 */
#include "progression/scene_by_name.h"

#include "engine/core/runtime.h"
#include "engine/core/scene_source.h"

namespace game {

int buildIndexNamed(const engine::SceneSource& scenes, const std::string& name) {
    for (int i = 0; i < scenes.sceneCount(); ++i)
        if (scenes.sceneName(i) == name) return i;
    return -1;
}

void SceneByName::Loadscene(const std::string& name) {
    MenuBase* m = menu ? menu.get() : object().find<MenuBase>();
    if (!m) {
        runtime().log().warning("SceneByName: no menu to load '" + name + "' with", &object());
        return;
    }
    const engine::SceneSource* scenes = runtime().sceneSource();
    // Without a scene source the name counts as not found.
    const int index = scenes ? buildIndexNamed(*scenes, name) : -1;
    if (index < 0) {
        runtime().log().warning("SceneByName: the scene list holds no scene called '" + name + "'", &object());
        return;
    }
    m->Loadlevel(index);
}

}  // namespace game
