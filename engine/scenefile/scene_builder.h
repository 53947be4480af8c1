// Making the objects of a read scene: objects in file order (a parent before its children),
// their components with the file's values over their defaults, then every reference. A
// component reference that names only an object takes the first component there that the
// field can hold; that test needs the real instances, so it is made here.
#pragma once

#include "engine/scenefile/scene_data.h"

namespace engine {

class Scene;

/// Makes `data`'s objects in `scene` (not yet started). False, with the reasons in
/// `errors`, when a reference does not fit its field; the scene is then not to be used.
bool buildScene(const SceneData& data, Scene& scene, ErrorList& errors);

}  // namespace engine
