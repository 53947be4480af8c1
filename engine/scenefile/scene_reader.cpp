/*
 * Turns scene and prefab JSON into one flat list of objects with checked field values and resolved
 * references. Reading goes down the tree recursively; where an object names a prefab, the prefab's
 * own tree is read first and the instance's keys are then applied over it. Values are kept as
 * pointers into the parsed documents, together with the object that relative paths start from.
 * References are resolved last, since they may name objects that come later. Mistakes are
 * collected and reading goes on where it can, so the returned data is complete only if the error
 * list stayed empty.
 */
#include "engine/scenefile/scene_reader.h"

#include <algorithm>
#include <filesystem>

#include "engine/anim/controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/storage.h"

#include "engine/scenefile/field_values.h"
#include "engine/scenefile/json_lines.h"

namespace engine {

namespace {

// This list and kInstanceKeys only feed the "did you mean" hints; which keys are accepted is
// decided by the if chains in readObject() and readInstance(). A new key belongs in both places.
const std::vector<std::string> kObjectKeys = {"name", "tag", "layer", "active", "position", "rotation", "scale",
                                              "components", "children"};
const std::vector<std::string> kInstanceKeys = {"prefab", "name", "tag", "layer", "active", "position", "rotation",
                                                "scale", "set", "place", "components", "children"};
// Unlike the two lists above, this one also decides what is accepted: readPlaces() rejects a key
// that is not in it.
const std::vector<std::string> kPlaceKeys = {"position", "rotation", "scale", "active"};
// The error text in readPlacement() spells out "0 to 31", so it has to change together with this
// value.
constexpr int kLayerCount = 32;
constexpr int kMaxDepth = 128;  // far beyond any level; keeps a damaged file from exhausting the stack

/// Reads an asset file's content as the engine will (`full` is its path on disk); "" when it
/// is usable, else why not.
using AssetRead = std::string (*)(const std::string& full);

// The parsed controller is thrown away; only whether it parses, and why not, matters to the check.
std::string readControllerAsset(const std::string& full) {
    auto text = readTextFile(full);
    if (!text) return "cannot read it";
    std::string why;
    return parseController(*text, why) ? "" : why;
}

std::string readSoundAsset(const std::string& full) {
    std::string why;
    return loadClipFile(full, why) ? "" : why;
}

/// Fields whose value names a content file that must exist. An empty suffix means any
/// non-empty value is a file; otherwise only values that end with it are (an Image's sprite
/// may also name a built-in shape). The level check also reads the file when `read` is given.
struct AssetField {
    const char* type;
    const char* field;
    const char* suffix;
    AssetRead read;
};
// Rows are matched by component and field name as text, so after a rename in the registry the old
// row would match nothing and the files would go unchecked.
constexpr AssetField kAssetFields[] = {
    {"Animator", "controller", "", readControllerAsset},
    {"AudioSource", "clip", "", readSoundAsset},
    {"Image", "sprite", ".png", nullptr},
};

// Returns "" when no candidate is near enough, so callers can append the result without a test.
std::string suggestion(const std::string& name, const std::vector<std::string>& candidates) {
    std::string best = closestName(name, candidates);
    return best.empty() ? "" : " (did you mean '" + best + "'?)";
}

std::vector<std::string> fieldNames(const ComponentType& t) {
    std::vector<std::string> names;
    for (auto& f : t.fields) names.push_back(f.name);
    return names;
}

/// What is wrong with an object's name, or "".
std::string nameProblem(const std::string& name) {
    if (name.find('/') != std::string::npos) return "an object's name may not contain '/' (paths use it)";
    if (name.size() > kMaxNameLength)
        return "an object's name is at most " + std::to_string(kMaxNameLength) + " characters, got " + std::to_string(name.size());
    return "";
}

// An empty suffix fits any string, which is what the table rows with "" rely on. The size test
// must come first, because the unsigned subtraction would wrap for a string shorter than the
// suffix.
bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

SceneReader::SceneReader(const ComponentRegistry& registry, ContentFiles& files, ErrorList& errors)
    : registry_(registry), files_(files), errors_(errors) {}

void SceneReader::error(const Context& ctx, const std::string& ptr, std::string message, const std::string& linePtr) {
    errors_.add(*ctx.doc, ptr, std::move(message), linePtr);
}

// Null means that the file could not be opened. With any other error the data still comes back,
// possibly incomplete, so callers have to look at the error list before using it.
std::unique_ptr<SceneData> SceneReader::readScene(const std::string& path) {
    auto doc = files_.open(path, errors_, nullptr, {}, "scene");
    if (!doc) return nullptr;
    data_ = std::make_unique<SceneData>();
    // Must be cleared together with data_: roots_ holds indices into its objects, and leftovers
    // from an earlier read would point at the wrong ones.
    roots_.clear();
    data_->file = doc->path;
    // Keeps the parsed JSON alive as long as the data, since the FieldSets made below hold raw
    // pointers to the document and its values.
    data_->docs.push_back(doc);
    Context ctx{doc.get(), -1, {}};
    const Json& j = doc->json;
    if (!j.is_object()) {
        error(ctx, "", "a scene file holds {\"scene\": \"name\", \"objects\": [...]}, got " + describeJson(j));
        // data_ is a member, so it has to be moved out explicitly; afterwards it is null until the
        // next read.
        return std::move(data_);
    }
    for (auto& [key, v] : j.items()) {
        std::string p = childPointer("", key);
        if (key == "scene") {
            if (v.is_string()) data_->name = v.get<std::string>();
            else error(ctx, p, "the scene's name is a string, got " + describeJson(v));
        } else if (key == "objects") {
            if (!v.is_array()) {
                error(ctx, p, "\"objects\" is an array of objects, got " + describeJson(v));
                continue;
            }
            for (std::size_t i = 0; i < v.size(); ++i) readObject(v[i], childPointer(p, i), -1, ctx);
        } else if (key != "$schema") {
            error(ctx, "", "unknown key " + quotedName(key) + " in a scene file" + suggestion(key, {"scene", "objects"}), p);
        }
    }
    if (!j.contains("objects")) error(ctx, "", "a scene file needs \"objects\"");
    // Covers a missing, empty or mistyped name alike: "scenes/level03.json" becomes "level03".
    if (data_->name.empty()) {
        std::string stem = doc->path.substr(doc->path.find_last_of('/') + 1);
        data_->name = stem.substr(0, stem.rfind('.'));
    }
    // Has to wait until the whole tree is read: an object near the top may refer to one further
    // down, and prefab overrides may still replace a reference.
    resolveReferences();
    return std::move(data_);
}

// Reads a prefab without a scene by wrapping it in a made-up document that instances it, so the
// same checks run as for an instance in a scene.
std::unique_ptr<SceneData> SceneReader::readPrefab(const std::string& path) {
    auto doc = files_.open(path, errors_, nullptr, {}, "prefab");
    if (!doc) return nullptr;
    data_ = std::make_unique<SceneData>();
    roots_.clear();
    data_->file = doc->path;
    data_->name = doc->path;
    // Makes resolveRef() accept paths from the scene's top level that lead nowhere, as the
    // surrounding scene is not there.
    prefabAlone_ = true;
    // The prefab is instanced from a one-object scene of our own; its problems are reported in its file.
    auto holder = std::make_shared<Document>();
    holder->path = doc->path;
    holder->json = Json::object({{"prefab", doc->path}});
    data_->docs.push_back(holder);
    Context ctx{holder.get(), -1, {}};
    readObject(holder->json, "", -1, ctx);
    resolveReferences();
    return std::move(data_);
}

// Appends the object and links it with its parent. As the parent must already exist, its index is
// the smaller one, which gives the order that SceneData promises. Growing the vector can move the
// objects, so a reference to an ObjectDesc must not be kept across this call.
int SceneReader::newObject(int parent) {
    int index = static_cast<int>(data_->objects.size());
    data_->objects.emplace_back();
    data_->objects.back().parent = parent;
    if (parent >= 0) data_->objects[static_cast<std::size_t>(parent)].children.push_back(index);
    else roots_.push_back(index);
    return index;
}

// Returns the new object's index, or -1 after reporting an error. Children are read by recursion
// right after the object is made, so a subtree's objects follow its root in the list.
int SceneReader::readObject(const Json& j, const std::string& ptr, int parent, const Context& ctx) {
    if (!j.is_object()) {
        error(ctx, ptr, "an object is {\"name\": ...} or {\"prefab\": ...}, got " + describeJson(j));
        return -1;
    }
    // depth(-1) is 0, so a top-level object passes with 0 and the deepest one allowed has 127
    // ancestors; a parent that is itself at depth 128 is refused.
    if (depth(parent) >= kMaxDepth) {
        error(ctx, ptr, "objects nested more than " + std::to_string(kMaxDepth) + " deep");
        return -1;
    }
    // Comes before newObject(), because the instance's root is made while the prefab's own object
    // is read; making one here would leave an extra empty object.
    if (j.contains("prefab")) return readInstance(j, ptr, parent, ctx);
    int index = newObject(parent);
    // Refers to the vector, not to the new object, and is indexed afresh at each use: reading
    // children grows the vector and may move its elements.
    auto& objects = data_->objects;
    for (auto& [key, v] : j.items()) {
        std::string p = childPointer(ptr, key);
        if (key == "name") {
            if (!v.is_string()) error(ctx, p, "an object's name is a string, got " + describeJson(v));
            else if (std::string why = nameProblem(v.get_ref<const std::string&>()); !why.empty())
                error(ctx, p, why);
            else objects[static_cast<std::size_t>(index)].name = v.get<std::string>();
        } else if (readPlacement(index, key, v, p, ctx)) {
        } else if (key == "components") {
            if (!v.is_array()) {
                error(ctx, p, "\"components\" is an array, got " + describeJson(v));
                continue;
            }
            for (std::size_t i = 0; i < v.size(); ++i) readComponent(v[i], childPointer(p, i), index, ctx);
        } else if (key == "children") {
            if (!v.is_array()) {
                error(ctx, p, "\"children\" is an array of objects, got " + describeJson(v));
                continue;
            }
            for (std::size_t i = 0; i < v.size(); ++i) readObject(v[i], childPointer(p, i), index, ctx);
        } else {
            error(ctx, ptr, "unknown key " + quotedName(key) + " on an object" + suggestion(key, kObjectKeys), p);
        }
    }
    if (!j.contains("name")) error(ctx, ptr, "an object needs a \"name\"");
    return index;
}

// True means that the key belongs here, even if its value was wrong and has been reported; false
// leaves the key to the caller. The old value is kept when the new one is wrong.
bool SceneReader::readPlacement(int object, const std::string& key, const Json& v, const std::string& ptr,
                                const Context& ctx) {
    ObjectDesc& o = data_->objects[static_cast<std::size_t>(object)];
    if (key == "tag") {
        if (v.is_string()) o.tag = v.get<std::string>();
        else error(ctx, ptr, "a tag is a string, got " + describeJson(v));
    } else if (key == "layer") {
        // The range is tested as long long before narrowing to int, so that 4294967296 is refused
        // instead of being cut down to 0. A number written as 5.0 is not an integer to the JSON
        // library and is refused too.
        if (v.is_number_integer() && v.get<long long>() >= 0 && v.get<long long>() < kLayerCount) o.layer = v.get<int>();
        else error(ctx, ptr, "a layer is a whole number from 0 to 31, got " + describeJson(v));
    } else if (key == "active") {
        if (v.is_boolean()) o.active = v.get<bool>();
        else error(ctx, ptr, "\"active\" is true or false, got " + describeJson(v));
    } else if (key == "position" || key == "rotation" || key == "scale") {
        glm::vec3 value;
        if (!parseVec3(v, value)) {
            error(ctx, ptr, "\"" + key + "\" is [x, y, z], got " + describeJson(v));
        } else if (key == "position") {
            o.position = value;
        } else if (key == "rotation") {
            o.rotation = eulerDegrees(value);
        } else {
            o.scale = value;
        }
    } else {
        return false;
    }
    return true;
}

// Expands a prefab in place: its tree is read with the prefab file as context, then the instance's
// own keys are applied to the resulting root with the outer file as context. Returns the root's
// index, or -1 when there is no object to apply them to.
int SceneReader::readInstance(const Json& j, const std::string& ptr, int parent, const Context& ctx) {
    const Json& pv = j["prefab"];
    std::string pp = childPointer(ptr, "prefab");
    if (!pv.is_string()) {
        error(ctx, pp, "\"prefab\" is the path of a prefab file, got " + describeJson(pv));
        return -1;
    }
    const std::string& path = pv.get_ref<const std::string&>();
    std::string key = ContentFiles::normalize(path);
    // ctx.prefabs holds the prefabs being expanded around this spot, not those used elsewhere, so
    // two sibling instances of one prefab are fine. If A contains B and B contains A, the inner A
    // stops with "A -> B -> A".
    if (!key.empty() && std::find(ctx.prefabs.begin(), ctx.prefabs.end(), key) != ctx.prefabs.end()) {
        std::string chain;
        for (auto& p : ctx.prefabs) chain += p + " -> ";
        error(ctx, pp, "prefab cycle: " + chain + key);
        return -1;
    }
    auto doc = files_.open(path, errors_, ctx.doc, pp, "prefab");
    if (!doc) return -1;
    // Several instances can share a document; it is listed once.
    if (std::find(data_->docs.begin(), data_->docs.end(), doc) == data_->docs.end()) data_->docs.push_back(doc);

    // The base is the index that the prefab's root is about to get: with 5 objects so far, the
    // root becomes number 5. This holds only while nothing adds an object between here and
    // readObject(). If the root is itself a prefab instance, the inner call arrives at the same
    // number.
    Context inner{doc.get(), static_cast<int>(data_->objects.size()), ctx.prefabs};
    inner.prefabs.push_back(doc->path);
    const Json& top = doc->json;
    if (!top.is_object() || !top.contains("prefab") || !top["prefab"].is_object()) {
        error(inner, "", "a prefab file holds {\"prefab\": {\"name\": ..., ...}}");
        return -1;
    }
    for (auto& [k, v] : top.items())
        if (k != "prefab" && k != "$schema")
            error(inner, "", "unknown key " + quotedName(k) + " in a prefab file", childPointer("", k));
    int root = readObject(top["prefab"], "/prefab", parent, inner);
    if (root < 0) return -1;

    // Everything the instance writes is relative to the instance's root.
    Context outer{ctx.doc, root, ctx.prefabs};
    for (auto& [k, v] : j.items()) {
        std::string p = childPointer(ptr, k);
        // Already handled above; the empty branch keeps the key from being reported as unknown.
        if (k == "prefab") {
        } else if (k == "name") {
            if (!v.is_string()) error(outer, p, "an object's name is a string, got " + describeJson(v));
            else if (std::string why = nameProblem(v.get_ref<const std::string&>()); !why.empty())
                error(outer, p, why);
            else data_->objects[static_cast<std::size_t>(root)].name = v.get<std::string>();
        } else if (readPlacement(root, k, v, p, outer)) {
        } else if (k == "set") {
            readOverrides(root, v, p, outer);
        } else if (k == "place") {
            readPlaces(root, v, p, outer);
        } else if (k == "components") {
            if (!v.is_array()) {
                error(outer, p, "\"components\" is an array, got " + describeJson(v));
                continue;
            }
            for (std::size_t i = 0; i < v.size(); ++i) readComponent(v[i], childPointer(p, i), root, outer);
        } else if (k == "children") {
            if (!v.is_array()) {
                error(outer, p, "\"children\" is an array of objects, got " + describeJson(v));
                continue;
            }
            for (std::size_t i = 0; i < v.size(); ++i) readObject(v[i], childPointer(p, i), root, outer);
        } else {
            error(outer, ptr, "unknown key " + quotedName(k) + " on a prefab instance" + suggestion(k, kInstanceKeys), p);
        }
    }
    return root;
}

// Adds one component to `owner` and fills its fields. Without a known type nothing is added, while
// an unknown field is reported and skipped and the component stays.
void SceneReader::readComponent(const Json& j, const std::string& ptr, int owner, const Context& ctx) {
    if (!j.is_object()) {
        error(ctx, ptr, "a component is {\"type\": \"ClassName\", ...fields}, got " + describeJson(j));
        return;
    }
    auto t = j.find("type");
    if (t == j.end() || !t->is_string()) {
        error(ctx, ptr, "a component needs a \"type\" that names its class");
        return;
    }
    const std::string& typeName = t->get_ref<const std::string&>();
    const ComponentType* type = registry_.find(typeName);
    if (!type) {
        std::string best = registry_.closest(typeName);
        error(ctx, ptr, "unknown component " + quotedName(typeName) + (best.empty() ? "" : " (did you mean '" + best + "'?)"),
              childPointer(ptr, "type"));
        return;
    }
    auto& comps = data_->objects[static_cast<std::size_t>(owner)].components;
    // Added before its fields are read, because setField() finds the component by its index.
    comps.push_back({type, {}});
    std::size_t index = comps.size() - 1;
    for (auto& [key, v] : j.items()) {
        if (key == "type") continue;
        std::string p = childPointer(ptr, key);
        const FieldInfo* field = type->field(key);
        if (!field) {
            error(ctx, ptr, "unknown field " + quotedName(key) + " on '" + type->name + "'" + suggestion(key, fieldNames(*type)), p);
            continue;
        }
        setField(owner, index, *field, v, p, ctx);
    }
}

// Checks a value and records it for the component; both a component's own fields and the overrides
// of an instance come through here. A list is checked to its end so that each bad element gets its
// own error, but one bad element keeps the whole list from being stored.
void SceneReader::setField(int object, std::size_t component, const FieldInfo& field, const Json& v,
                           const std::string& ptr, const Context& ctx) {
    ComponentDesc& comp = data_->objects[static_cast<std::size_t>(object)].components[component];
    const std::string where = "field '" + field.name + "' on '" + comp.type->name + "' ";
    bool ok = true;
    if (field.kind == FieldKind::List) {
        if (!v.is_array()) {
            error(ctx, ptr, where + "expects an array of " + expectedForm(field.element) + ", got " + describeJson(v));
            return;
        }
        for (std::size_t i = 0; i < v.size(); ++i) {
            std::string why = checkScalar(field.element, field.valueSize, v[i]);
            if (!why.empty()) {
                error(ctx, childPointer(ptr, i), where + "element " + std::to_string(i) + " " + why);
                ok = false;
            }
        }
    } else {
        std::string why = checkScalar(field.kind, field.valueSize, v);
        if (!why.empty()) {
            error(ctx, ptr, where + why);
            ok = false;
        }
    }
    if (!ok) return;
    checkAsset(*comp.type, field, v, ptr, ctx);

    // Stores where the value is and not a copy, along with the document and base it was written
    // under. The JSON must therefore stay unchanged while the data is in use.
    FieldSet set{&field, &v, ctx.doc, ptr, ctx.base, {}};
    for (auto& existing : comp.fields)
        if (existing.field == &field) {
            // The last write wins and replaces the whole entry, not just the value: after an
            // override from a scene, errors name the scene file and plain relative paths start at
            // the instance's root instead of the old base.
            existing = std::move(set);
            return;
        }
    comp.fields.push_back(std::move(set));
}

void SceneReader::checkAsset(const ComponentType& type, const FieldInfo& field, const Json& v, const std::string& ptr,
                             const Context& ctx) {
    // An empty string counts as no file, and non-strings have nothing to look up.
    if (!v.is_string() || v.get_ref<const std::string&>().empty()) return;
    const std::string& path = v.get_ref<const std::string&>();
    for (auto& a : kAssetFields) {
        if (type.name != a.type || field.name != a.field || !endsWith(path, a.suffix)) continue;
        if (!files_.exists(path)) {
            error(ctx, ptr, "missing file " + quotedName(path) + " for field '" + field.name + "' on '" + type.name + "'");
        } else if (readAssets_ && a.read) {
            std::string key = ContentFiles::normalize(path);
            // The outcome is remembered per file, "" for usable ones included. Ten AudioSources
            // with the same broken clip cost one read but give ten errors, one at each field.
            auto [it, fresh] = assetProblems_.try_emplace(key);
            if (fresh) it->second = a.read((std::filesystem::path(files_.dir()) / key).string());
            if (!it->second.empty()) error(ctx, ptr, "file '" + key + "' for field '" + field.name + "': " + it->second);
        }
    }
}

// Applies an instance's "set" entries to components the prefab already has. The key
// "body/lamp#Image" splits into the path "body/lamp" and the type "Image". An entry that fits
// nothing is reported and skipped, and the others are still applied.
void SceneReader::readOverrides(int root, const Json& set, const std::string& ptr, const Context& ctx) {
    if (!set.is_object()) {
        error(ctx, ptr, "\"set\" maps \"path#Type\" to field values, got " + describeJson(set));
        return;
    }
    for (auto& [key, fields] : set.items()) {
        std::string p = childPointer(ptr, key);
        // Splits at the last '#', so an object name may contain one: "a#b#Image" gives the path
        // "a#b".
        auto hash = key.rfind('#');
        if (hash == std::string::npos) {
            error(ctx, ptr, "a \"set\" key is \"path#Type\" (\".#Type\" for the prefab's root), got '" + key + "'", p);
            continue;
        }
        std::string path = key.substr(0, hash), typeName = key.substr(hash + 1);
        const ComponentType* type = registry_.find(typeName);
        if (!type) {
            std::string best = registry_.closest(typeName);
            error(ctx, ptr, "unknown component " + quotedName(typeName) + (best.empty() ? "" : " (did you mean '" + best + "'?)"), p);
            continue;
        }
        int target = -1;
        std::string why;
        if (path.empty() || path[0] == '/') {
            error(ctx, ptr, "a \"set\" path is relative to the prefab's root (\".\" for the root), got '" + path + "'", p);
            continue;
        }
        // `self` and `base` are both the root, so "./lamp" and "lamp" mean the same here. The path
        // may contain "..", and "../other" can resolve well to an object outside the instance;
        // inside() turns that down. In that case `why` is still empty and the general message is
        // used.
        if (!resolvePath(path, root, root, target, why) || target < 0 || !inside(target, root)) {
            error(ctx, ptr, "'" + key + "': " + (why.empty() ? "the path leaves the prefab" : why), p);
            continue;
        }
        auto& comps = data_->objects[static_cast<std::size_t>(target)].components;
        // Takes the first component of exactly this type; a second one of the same type on the
        // object cannot be reached through "set".
        auto it = std::find_if(comps.begin(), comps.end(), [&](const ComponentDesc& c) { return c.type == type; });
        if (it == comps.end()) {
            error(ctx, ptr, "'" + key + "': " + describe(target) + " has no '" + typeName + "'", p);
            continue;
        }
        if (!fields.is_object()) {
            error(ctx, p, "the value of a \"set\" key is an object of field values, got " + describeJson(fields));
            continue;
        }
        std::size_t index = static_cast<std::size_t>(it - comps.begin());
        for (auto& [fname, v] : fields.items()) {
            std::string fp = childPointer(p, fname);
            const FieldInfo* field = type->field(fname);
            if (!field) {
                error(ctx, p, "unknown field " + quotedName(fname) + " on '" + type->name + "'" + suggestion(fname, fieldNames(*type)), fp);
                continue;
            }
            setField(target, index, *field, v, fp, ctx);
        }
    }
}

// Moves, turns, scales or switches objects within an instance, found by the same path rules as in
// readOverrides(); "." names the root itself.
void SceneReader::readPlaces(int root, const Json& place, const std::string& ptr, const Context& ctx) {
    if (!place.is_object()) {
        error(ctx, ptr, "\"place\" maps paths inside the prefab to placements, got " + describeJson(place));
        return;
    }
    for (auto& [path, v] : place.items()) {
        std::string p = childPointer(ptr, path);
        int target = -1;
        std::string why;
        if (path.empty() || path[0] == '/') {
            error(ctx, ptr, "a \"place\" path is relative to the prefab's root, got '" + path + "'", p);
            continue;
        }
        if (!resolvePath(path, root, root, target, why) || target < 0 || !inside(target, root)) {
            error(ctx, ptr, "'" + path + "': " + (why.empty() ? "the path leaves the prefab" : why), p);
            continue;
        }
        if (!v.is_object()) {
            error(ctx, p, "a placement is {\"position\": ..., \"rotation\": ..., \"scale\": ..., \"active\": ...}, got " + describeJson(v));
            continue;
        }
        for (auto& [k, value] : v.items()) {
            std::string kp = childPointer(p, k);
            // The list is tested first because readPlacement() would also take "tag" and "layer",
            // which are not allowed here.
            if (std::find(kPlaceKeys.begin(), kPlaceKeys.end(), k) == kPlaceKeys.end() ||
                !readPlacement(target, k, value, kp, ctx))
                error(ctx, p, "unknown key " + quotedName(k) + " in a placement" + suggestion(k, kPlaceKeys), kp);
        }
    }
}

// Counts the object itself and its ancestors: 0 for -1, 1 for a top-level object.
int SceneReader::depth(int object) const {
    int d = 0;
    for (int o = object; o >= 0; o = data_->objects[static_cast<std::size_t>(o)].parent) ++d;
    return d;
}

// Treats -1 as the parent of the top-level objects, so resolvePath() can step down from the
// scene's top as from any object.
std::vector<int> SceneReader::childrenOf(int object) const {
    return object < 0 ? roots_ : data_->objects[static_cast<std::size_t>(object)].children;
}

std::string SceneReader::describe(int object) const {
    if (object < 0) return "the scene's top level";
    std::string path;
    for (int o = object; o >= 0; o = data_->objects[static_cast<std::size_t>(o)].parent)
        path = "/" + data_->objects[static_cast<std::size_t>(o)].name + path;
    return "'" + path + "'";
}

// An object counts as inside itself, and -1 is inside nothing.
bool SceneReader::inside(int object, int root) const {
    for (int o = object; o >= 0; o = data_->objects[static_cast<std::size_t>(o)].parent)
        if (o == root) return true;
    return false;
}

// Walks a path step by step and gives the object it ends at. The start depends on its beginning:
// '/' is the scene's top level, a leading "." or ".." step is `self`, anything else is `base`.
// Success may still give -1, for the top level itself, so callers test for that; on failure `out`
// is left alone and `why` says what went wrong.
bool SceneReader::resolvePath(const std::string& path, int self, int base, int& out, std::string& why) const {
    if (path.empty()) {
        why = "an empty path names nothing (use null)";
        return false;
    }
    std::size_t i = 0;
    int at = base;
    if (path[0] == '/') {
        at = -1;
        i = 1;
    } else if (path == "." || path == ".." || path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0) {
        at = self;
    }
    // The <= lets an empty last step through the loop, so "/" ends at the top level and "a/" means
    // "a". An empty step in the middle, as in "a//b", is an error.
    while (i <= path.size()) {
        std::size_t slash = path.find('/', i);
        if (slash == std::string::npos) slash = path.size();
        std::string part = path.substr(i, slash - i);
        i = slash + 1;
        if (part.empty() || part == ".") {
            if (part.empty() && slash < path.size()) {
                why = "'" + path + "' has an empty step";
                return false;
            }
            continue;
        }
        if (part == "..") {
            // Going up from a top-level object gives -1 and is allowed; a further ".." from there
            // is not.
            if (at < 0) {
                why = "'" + path + "' goes above the scene's top level";
                return false;
            }
            at = data_->objects[static_cast<std::size_t>(at)].parent;
            continue;
        }
        int next = -1;
        std::vector<std::string> names;
        // Among siblings with the same name the first in child order is taken. The names gathered
        // on the way serve just for the suggestion when none matches.
        for (int c : childrenOf(at)) {
            const std::string& n = data_->objects[static_cast<std::size_t>(c)].name;
            if (n == part) {
                next = c;
                break;
            }
            names.push_back(n);
        }
        if (next < 0) {
            why = "no object " + quotedName(part) + " under " + describe(at) + suggestion(part, names);
            return false;
        }
        at = next;
    }
    out = at;
    return true;
}

// Fills FieldSet::refs for the reference fields that survived the overrides; a prefab value that
// was replaced is not looked at.
void SceneReader::resolveReferences() {
    auto& objects = data_->objects;
    for (std::size_t o = 0; o < objects.size(); ++o) {
        for (auto& comp : objects[o].components) {
            for (auto& set : comp.fields) {
                const FieldInfo& f = *set.field;
                if (!holdsRefs(f)) continue;
                Context ctx{set.doc, set.base, {}};
                if (f.kind == FieldKind::List) {
                    // One target per element at the same position, so null elements keep their
                    // place as targets with -1.
                    set.refs.assign(set.value->size(), RefTarget{});
                    for (std::size_t i = 0; i < set.value->size(); ++i)
                        resolveRef(f.element, f, *comp.type, (*set.value)[i], static_cast<int>(o), set,
                                   childPointer(set.pointer, i), set.refs[i]);
                } else {
                    set.refs.assign(1, RefTarget{});
                    resolveRef(f.kind, f, *comp.type, *set.value, static_cast<int>(o), set, set.pointer, set.refs[0]);
                }
            }
        }
    }
}

// `self` is the object that has the component, while set.base comes from where the value was
// written. For a scene's override on a prefab's inner object, "./x" therefore starts at that
// object and "x" at the instance's root.
bool SceneReader::resolveRef(FieldKind kind, const FieldInfo& field, const ComponentType& owner, const Json& v,
                             int self, const FieldSet& set, const std::string& ptr, RefTarget& out) {
    if (v.is_null()) return true;
    // get_ref throws if the value is not a string, so this relies on setField() having stored only
    // values that passed checkScalar().
    const std::string& text = v.get_ref<const std::string&>();
    const std::string where = "field '" + field.name + "' on '" + owner.name + "': ";
    Context ctx{set.doc, set.base, {}};
    std::string path = text, typeName;
    if (auto hash = text.rfind('#'); hash != std::string::npos) {
        path = text.substr(0, hash);
        typeName = text.substr(hash + 1);
        if (typeName.empty()) {
            error(ctx, ptr, where + "'" + text + "' needs a component class after '#'");
            return false;
        }
        if (kind == FieldKind::ObjectRef) {
            error(ctx, ptr, where + "an object reference is a path without '#" + typeName + "'");
            return false;
        }
    }
    std::string why;
    int target = -1;
    if (!resolvePath(path, self, set.base, target, why)) {
        // A prefab checked on its own has no scene around it to name.
        if (prefabAlone_ && !path.empty() && path[0] == '/') return true;
        error(ctx, ptr, where + why);
        return false;
    }
    // Reached by "/" or, on a top-level object, by "..": a valid path, but there is no object to
    // refer to.
    if (target < 0) {
        error(ctx, ptr, where + "'" + text + "' names the scene's top level, not an object");
        return false;
    }
    out.object = target;
    // Without a '#' part the component stays -1, which leaves the choice to buildScene(): "door"
    // gives just the object, "door#Image" also the position of its first Image.
    if (kind != FieldKind::ComponentRef || typeName.empty()) return true;
    const ComponentType* type = registry_.find(typeName);
    if (!type) {
        std::string best = registry_.closest(typeName);
        error(ctx, ptr, where + "unknown component " + quotedName(typeName) + (best.empty() ? "" : " (did you mean '" + best + "'?)"));
        return false;
    }
    auto& comps = data_->objects[static_cast<std::size_t>(target)].components;
    // Types are compared by identity, so a component of another type does not match even if the
    // field could hold it. Components that an instance added are found too, as they are already in
    // the list by now.
    for (std::size_t c = 0; c < comps.size(); ++c)
        if (comps[c].type == type) {
            out.component = static_cast<int>(c);
            return true;
        }
    error(ctx, ptr, where + describe(target) + " has no '" + typeName + "'");
    return false;
}

}  // namespace engine
