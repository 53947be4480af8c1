// A scene as read and checked from its files, before any object exists: the flattened object
// tree (prefabs expanded, overrides applied) with each component's type and the values its
// fields get, and every reference already resolved to an object (and component) index.
// Making the objects from it (scene_builder.h) needs no further look-ups by name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/core/scene_source.h"
#include "engine/scenefile/content_files.h"

namespace engine {

/// What a reference points at: an object index (-1: null) and, for component references,
/// the component index on it (-1: the first component that fits the field).
struct RefTarget {
    int object = -1;
    int component = -1;
};

/// One field value to write, with where it was written (for errors) and, for references,
/// what it resolved to (one target, or one per element of a list).
struct FieldSet {
    const FieldInfo* field = nullptr;
    const Json* value = nullptr;
    const Document* doc = nullptr;
    std::string pointer;
    int base = -1;  ///< object that relative paths start from; -1 the scene's top level
    std::vector<RefTarget> refs;
};

struct ComponentDesc {
    const ComponentType* type = nullptr;
    std::vector<FieldSet> fields;
};

struct ObjectDesc {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 scale{1.0f};
    int parent = -1;
    std::vector<int> children;
    std::vector<ComponentDesc> components;
};

struct SceneData final : PreparedScene {
    std::string file;  ///< the scene file, relative to the content folder
    std::string name;  ///< its display name
    std::vector<ObjectDesc> objects;  ///< every object; a parent always comes before its children
    std::vector<std::shared_ptr<const Document>> docs;  ///< the files the values point into
};

/// True when a field holds references (itself or as list elements).
inline bool holdsRefs(const FieldInfo& f) {
    FieldKind k = f.kind == FieldKind::List ? f.element : f.kind;
    return k == FieldKind::ObjectRef || k == FieldKind::ComponentRef;
}

}  // namespace engine
