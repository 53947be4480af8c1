// Reading a scene file into SceneData: objects, components and field values checked against
// the registry, prefab instances expanded with their overrides (prefabs within prefabs; a
// prefab that contains itself is an error), then every reference resolved by path once the
// whole tree exists, so references may point forward and across prefab boundaries.
//
// The reader never stops at the first problem: it reports every error it finds to the
// ErrorList and goes on with what it could read. Nothing here touches a Runtime or a Scene.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scenefile/scene_data.h"

namespace engine {

class SceneReader {
public:
    SceneReader(const ComponentRegistry& registry, ContentFiles& files, ErrorList& errors);

    /// Reads the scene file at `path` (relative to the content folder). Null when the file
    /// cannot be read or parsed; otherwise the data, which is usable only if no error was added.
    std::unique_ptr<SceneData> readScene(const std::string& path);
    /// Reads a prefab file as a scene holding one instance of it (to check the prefab alone).
    /// References to the scene ("/...") cannot be checked there and are left null.
    std::unique_ptr<SceneData> readPrefab(const std::string& path);
    /// Also reads the controllers and sounds that asset fields name (the level check), with
    /// the engine's own readers, and reports what they find.
    void setReadAssets(bool on) { readAssets_ = on; }

private:
    struct Context {
        const Document* doc = nullptr;
        int base = -1;                      ///< object relative paths start from
        std::vector<std::string> prefabs;   ///< prefab files being expanded, outermost first
    };

    int newObject(int parent);
    int readObject(const Json& j, const std::string& ptr, int parent, const Context& ctx);
    int readInstance(const Json& j, const std::string& ptr, int parent, const Context& ctx);
    void readComponent(const Json& j, const std::string& ptr, int owner, const Context& ctx);
    /// Placement keys shared by objects, instances and "place"; false when `key` is none of them.
    bool readPlacement(int object, const std::string& key, const Json& v, const std::string& ptr, const Context& ctx);
    void readOverrides(int root, const Json& set, const std::string& ptr, const Context& ctx);
    void readPlaces(int root, const Json& place, const std::string& ptr, const Context& ctx);
    /// Checks a value for `field` and stores it on the component (replacing an earlier value).
    void setField(int object, std::size_t component, const FieldInfo& field, const Json& v, const std::string& ptr,
                  const Context& ctx);
    void checkAsset(const ComponentType& type, const FieldInfo& field, const Json& v, const std::string& ptr,
                    const Context& ctx);
    void resolveReferences();
    bool resolveRef(FieldKind kind, const FieldInfo& field, const ComponentType& owner, const Json& v, int self,
                    const FieldSet& set, const std::string& ptr, RefTarget& out);

    /// Follows `path` from `self` (for "." and "..") or `base`; -1 is the scene's top level.
    bool resolvePath(const std::string& path, int self, int base, int& out, std::string& why) const;
    std::vector<int> childrenOf(int object) const;
    int depth(int object) const;
    std::string describe(int object) const;
    bool inside(int object, int root) const;
    void error(const Context& ctx, const std::string& ptr, std::string message, const std::string& linePtr = {});

    const ComponentRegistry& registry_;
    ContentFiles& files_;
    ErrorList& errors_;
    std::unique_ptr<SceneData> data_;
    std::vector<int> roots_;
    bool prefabAlone_ = false;
    bool readAssets_ = false;
    std::map<std::string, std::string> assetProblems_;  ///< per asset file read: "" or its problem
};

}  // namespace engine
