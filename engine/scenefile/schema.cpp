// The JSON Schema of scene, prefab and scene list files, generated from the registry so that
// an editor completes and checks class and field names as the code registers them. Each
// field's default is read from a freshly made instance: the defaults live in the classes.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/scenefile/content_files.h"
#include "engine/scenefile/field_values.h"
#include "engine/scenefile/scene_data.h"
#include "engine/scenefile/scene_files.h"

namespace engine {

namespace {

// Validators following draft-07 ignore keywords that sit beside "$ref", so whatever callers add to
// this object, such as a description or default, is a hint for editors and must not be a
// constraint.
Json defRef(const std::string& name) { return {{"$ref", "#/definitions/" + name}}; }

/// A float as the shortest decimal that reads back as the same float (0.3f is 0.3).
Json shortFloat(float f) {
    char buf[32];
#if defined(__cpp_lib_to_chars)
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    // Going through text matters: a float stored directly would be widened to double, and 0.3f
    // would be written as 0.30000001192092896. A whole value such as 1.0f becomes the text 1 and
    // so a JSON integer. With exceptions off, text that is not JSON gives a discarded value
    // instead of a throw.
    return Json::parse(std::string(buf, r.ptr), nullptr, false);
#else
    // The web build's C++ library has no to_chars for floats: the fewest digits that read back.
    for (int digits = 1; digits < 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(f));
        // For 1.25f the tries are 1, then 1.2, then 1.25, which is the first to read back as the
        // same float.
        if (std::strtof(buf, nullptr) == f) break;
    }
    return Json::parse(std::string(buf), nullptr, false);
#endif
}

// The address must point at an object of the C++ type that the kind stands for, as the casts check
// nothing. The byte count matters for Int alone.
Json readScalar(FieldKind kind, std::size_t bytes, const void* addr) {
    switch (kind) {
        case FieldKind::Bool: return *static_cast<const bool*>(addr);
        case FieldKind::Int:
            // The width picks the signed type to read; a width other than 1, 2 or 8 is read as
            // four bytes. Copying the bytes avoids accessing the member through a pointer to a
            // type it may not have.
            switch (bytes) {
                case 1: { std::int8_t x; std::memcpy(&x, addr, 1); return x; }
                case 2: { std::int16_t x; std::memcpy(&x, addr, 2); return x; }
                case 8: { std::int64_t x; std::memcpy(&x, addr, 8); return x; }
                default: { std::int32_t x; std::memcpy(&x, addr, 4); return x; }
            }
        case FieldKind::Float: return shortFloat(*static_cast<const float*>(addr));
        case FieldKind::String: return *static_cast<const std::string*>(addr);
        case FieldKind::Vec2: {
            auto& v = *static_cast<const glm::vec2*>(addr);
            return Json::array({shortFloat(v.x), shortFloat(v.y)});
        }
        case FieldKind::Vec3: {
            auto& v = *static_cast<const glm::vec3*>(addr);
            return Json::array({shortFloat(v.x), shortFloat(v.y), shortFloat(v.z)});
        }
        case FieldKind::Color: {
            auto& c = *static_cast<const Color32*>(addr);
            return Json::array({c.r, c.g, c.b, c.a});
        }
        // References have no default path to show, so they give null, which the objectPath and
        // componentPath definitions accept.
        case FieldKind::ObjectRef:
        case FieldKind::ComponentRef:
        case FieldKind::List: return nullptr;
    }
    return nullptr;
}

// For a list, valueSize is the width of one element and each element is read by the element kind;
// for other fields it is the width of the member itself. A list that starts empty gives [].
Json defaultValue(const FieldInfo& f, Component& instance) {
    void* member = f.address(instance);
    if (f.kind != FieldKind::List) return readScalar(f.kind, f.valueSize, member);
    Json out = Json::array();
    for (std::size_t i = 0, n = f.size(member); i < n; ++i)
        out.push_back(readScalar(f.element, f.valueSize, f.elementAddress(member, i)));
    return out;
}

// The kind is passed apart from the field because a list asks for its element's kind; the field
// itself is consulted only for the class a component reference names.
Json kindSchema(const ComponentRegistry& registry, FieldKind kind, const FieldInfo& f) {
    switch (kind) {
        case FieldKind::Bool: return {{"type", "boolean"}};
        case FieldKind::Int: return {{"type", "integer"}};
        case FieldKind::Float: return {{"type", "number"}};
        case FieldKind::String: return {{"type", "string"}};
        case FieldKind::Vec2: return defRef("vec2");
        case FieldKind::Vec3: return defRef("vec3");
        case FieldKind::Color: return defRef("color");
        case FieldKind::ObjectRef: return defRef("objectPath");
        case FieldKind::ComponentRef: {
            Json s = defRef("componentPath");
            // When the class is not in the registry no description is set here, and fieldSchema
            // then falls back to the name of the kind.
            if (const ComponentType* t = registry.find(f.refType)) s["description"] = "path or \"path#Type\" of a " + t->name;
            return s;
        }
        // fieldSchema builds the array for a list field itself, so this is reached only when the
        // element kind is a list too.
        case FieldKind::List: return {{"type", "array"}};
    }
    return Json::object();
}

// A null instance is allowed and leaves out the default; the rest of the schema does not depend on
// it.
Json fieldSchema(const ComponentRegistry& registry, const FieldInfo& f, Component* instance) {
    Json s;
    if (f.kind == FieldKind::List) {
        s = {{"type", "array"}, {"items", kindSchema(registry, f.element, f)}};
        s["description"] = std::string("list of ") + toString(f.element);
    } else {
        s = kindSchema(registry, f.kind, f);
        // The test keeps the more exact text that kindSchema may have written for a component
        // reference.
        if (!s.contains("description")) s["description"] = toString(f.kind);
    }
    if (instance) s["default"] = defaultValue(f, *instance);
    return s;
}

// Makes a class name match literally inside a pattern: A.B becomes A\.B, so the dot no longer
// matches any character.
std::string regexEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (std::strchr("\\^$.|?*+()[]{}", c)) out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

// Used both for nodes and for the entries of "place", so a key added here is offered in both. The
// keys have to agree with those that SceneReader::readPlacement accepts.
Json placementProperties() {
    return {{"position", defRef("vec3")}, {"rotation", defRef("euler")}, {"scale", defRef("vec3")}, {"active", {{"type", "boolean"}}}};
}

Json nodeProperties() {
    Json p = placementProperties();
    // A slash separates the steps of an object path, so a name containing one could not be
    // addressed.
    p["name"] = {{"type", "string"}, {"pattern", "^[^/]*$"}};
    // This default and the one for layer are written out by hand, not read from an instance, and
    // must be kept in step with the code.
    p["tag"] = {{"type", "string"}, {"default", "Untagged"}};
    p["layer"] = {{"type", "integer"}, {"minimum", 0}, {"maximum", 31}, {"default", 0}};
    p["components"] = {{"type", "array"}, {"items", defRef("component")}};
    // The reference makes the definition recursive, which lets children nest to any depth.
    p["children"] = {{"type", "array"}, {"items", defRef("node")}};
    return p;
}

}  // namespace

// Definitions refer to each other by name, so they may be added in any order. The Json values are
// copied when they are put in, however, so each helper object must be complete before it is
// stored.
std::string makeSchema(const ComponentRegistry& registry) {
    Json defs = Json::object();
    defs["vec2"] = {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 2}, {"maxItems", 2}};
    defs["vec3"] = {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 3}, {"maxItems", 3}};
    defs["euler"] = {{"$ref", "#/definitions/vec3"}, {"description", "Euler angles in degrees, applied z, then x, then y"}};
    defs["color"] = {{"anyOf",
                      Json::array({{{"type", "string"}, {"pattern", "^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"}},
                                   {{"type", "array"},
                                    {"items", {{"type", "integer"}, {"minimum", 0}, {"maximum", 255}}},
                                    {"minItems", 3},
                                    {"maxItems", 4}}})}};
    // An empty path names nothing: null is how a scene says "no object".
    defs["objectPath"] = {{"type", Json::array({"string", "null"})}, {"minLength", 1},
                          {"description", "\"/Top/Child\", \"Child\" (from the file's root), \".\", \"..\" or \"./Child\""}};
    defs["componentPath"] = {{"type", Json::array({"string", "null"})}, {"minLength", 1},
                             {"description", "an object path, or \"path#Type\" for a component of that class on it"}};

    Json names = Json::array();
    Json branches = Json::array();
    Json setPatterns = Json::object();
    for (auto& t : registry.types()) {
        // One throwaway instance per class supplies the defaults and is destroyed at the end of
        // the pass; a type without a create function gets a schema without defaults.
        std::unique_ptr<Component> instance = t->create ? t->create() : nullptr;
        Json fields = Json::object();
        for (auto& f : t->fields) fields[f.name] = fieldSchema(registry, f, instance.get());
        // Set after the fields so that this entry wins over a field that is itself named "type".
        fields["type"] = {{"const", t->name}};
        // One definition serves a component (which names its type) and a "set" entry (which need not).
        Json comp = {{"type", "object"}, {"properties", fields}, {"additionalProperties", false}};
        if (!t->summary.empty()) comp["description"] = t->summary;
        defs["component." + t->name] = comp;
        names.push_back(t->name);
        // Each branch applies its class definition only if "type" matches. An absent "type"
        // satisfies every condition, which is why the component definition also requires the key.
        branches.push_back({{"if", {{"properties", {{"type", {{"const", t->name}}}}}}},
                            {"then", defRef("component." + t->name)}});
        // For a class Door, both "Arm/Hand#Door" and "#Door" match, while "Arm#DoorFrame" does not
        // because of the closing anchor.
        setPatterns["^[^#]*#" + regexEscape(t->name) + "$"] = defRef("component." + t->name);
    }
    // Has to follow the loop, since names and branches are copied here.
    defs["component"] = {{"type", "object"},
                         {"required", Json::array({"type"})},
                         {"properties", {{"type", {{"enum", names}, {"description", "the component's class"}}}}},
                         {"allOf", branches}};

    Json object = {{"type", "object"}, {"properties", nodeProperties()}, {"required", Json::array({"name"})},
                   {"additionalProperties", false}};
    // A copy of the node properties, so an instance may also carry its own components and
    // children; unlike a plain object it need not have a name.
    Json instanceProps = nodeProperties();
    instanceProps["prefab"] = {{"type", "string"}, {"description", "prefab file, relative to the content folder"}};
    // A key that matches none of the class patterns is rejected, so a misspelt class in an
    // override shows up in the editor.
    instanceProps["set"] = {{"type", "object"},
                            {"description", "field overrides keyed by \"path#Type\", the path relative to the prefab root"},
                            {"patternProperties", setPatterns},
                            {"additionalProperties", false}};
    instanceProps["place"] = {{"type", "object"},
                              {"description", "placements of objects inside the prefab, keyed by path"},
                              {"additionalProperties",
                               {{"type", "object"}, {"properties", placementProperties()}, {"additionalProperties", false}}}};
    Json instance = {{"type", "object"}, {"properties", instanceProps}, {"required", Json::array({"prefab"})},
                     {"additionalProperties", false}};
    defs["object"] = object;
    defs["instance"] = instance;
    // The mere presence of "prefab" decides, so a faulty instance is reported against the instance
    // rules alone and not against both shapes.
    defs["node"] = {{"if", {{"required", Json::array({"prefab"})}}}, {"then", defRef("instance")}, {"else", defRef("object")}};

    defs["sceneFile"] = {{"type", "object"},
                         {"properties", {{"$schema", {{"type", "string"}}},
                                         {"scene", {{"type", "string"}, {"description", "display name"}}},
                                         {"objects", {{"type", "array"}, {"items", defRef("node")}}}}},
                         {"required", Json::array({"objects"})},
                         {"additionalProperties", false}};
    // Here "prefab" holds the root node itself, whereas in an instance it is the name of a file.
    defs["prefabFile"] = {{"type", "object"},
                          {"properties", {{"$schema", {{"type", "string"}}}, {"prefab", defRef("node")}}},
                          {"required", Json::array({"prefab"})},
                          {"additionalProperties", false}};
    defs["sceneList"] = {{"type", "object"},
                         {"properties", {{"$schema", {{"type", "string"}}},
                                         {"scenes", {{"type", "array"}, {"items", {{"type", "string"}}},
                                                     {"description", "scene files by build index: 0 the main menu, then the levels"}}}}},
                         {"required", Json::array({"scenes"})},
                         {"additionalProperties", false}};

    // Each file kind requires a top-level key that the other two forbid, so a document can match
    // at most one. All three list "$schema" because they would otherwise reject the key that links
    // a file to this schema.
    Json schema = {{"$schema", "http://json-schema.org/draft-07/schema#"},
                   {"title", "Scene, prefab and scene list files"},
                   {"description", "Generated by `game schema` from the component registry; see docs/scene-format.md."},
                   {"definitions", defs},
                   {"anyOf", Json::array({defRef("sceneFile"), defRef("prefabFile"), defRef("sceneList")})}};
    // Dumping throws on text that is not valid UTF-8, so class names, field names, summaries and
    // string defaults must be UTF-8.
    return schema.dump(2) + "\n";
}

}  // namespace engine
