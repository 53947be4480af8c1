/*
 * Turns scene data into live objects in several passes over the same list. The first creates
 * objects and components and writes plain values, the next checks world placements, the third
 * fills in references, and the last switches objects off. References wait for their own pass
 * because they may point to objects later in the list. Values are written unchecked, so they must
 * have been checked before. An error does not stop the work: the scene is still filled, and the
 * result is false.
 */
#include "engine/scenefile/scene_builder.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/scenefile/field_values.h"
#include "engine/scenefile/json_lines.h"

namespace engine {

namespace {

// Runs parallel to SceneData: components[i][k] was made from objects[i].components[k]. This is how
// the indices in a RefTarget become pointers.
struct Built {
    std::vector<Object*> objects;
    std::vector<std::vector<Component*>> components;
};

void writeValues(const FieldSet& set, Component& c) {
    const FieldInfo& f = *set.field;
    void* member = f.address(c);
    const Json& v = *set.value;
    if (f.kind != FieldKind::List) {
        if (!holdsRefs(f)) writeScalar(f.kind, f.valueSize, v, member);
        return;
    }
    // Lists of references are sized here too, although their elements are filled later, because
    // writeRef needs elements to write to. Sizing must come before elementAddress is asked for
    // one.
    f.resize(member, v.size());
    if (holdsRefs(f)) return;
    for (std::size_t i = 0; i < v.size(); ++i) writeScalar(f.element, f.valueSize, v[i], f.elementAddress(member, i));
}

// A negative t.object means null, and a negative t.component means that any fitting component of
// the object will do. For a list, `member` is one element and `ptr` names that element, so an
// error points to the exact entry.
bool writeRef(FieldKind kind, const FieldInfo& f, void* member, const RefTarget& t, const Built& built, const FieldSet& set,
              const std::string& ptr, const ComponentType& owner, ErrorList& errors) {
    if (kind == FieldKind::ObjectRef) {
        static_cast<Ref<Object>*>(member)->reset(t.object >= 0 ? built.objects[static_cast<std::size_t>(t.object)] : nullptr);
        return true;
    }
    if (t.object < 0) return f.assignComponent(member, nullptr);
    const auto& comps = built.components[static_cast<std::size_t>(t.object)];
    const Object& target = *built.objects[static_cast<std::size_t>(t.object)];
    std::string where = "field '" + f.name + "' on '" + owner.name + "': ";
    if (t.component >= 0) {
        Component* c = comps[static_cast<std::size_t>(t.component)];
        // The assignment is also the test: it returns false when the component's type does not
        // suit the field.
        if (f.assignComponent(member, c)) return true;
        errors.add(*set.doc, ptr, where + "a '" + c->typeName() + "' on '/" + target.path() + "' does not fit this field");
        return false;
    }
    // Tried in the order the components were added, so the first one that fits wins.
    for (Component* c : comps)
        if (f.assignComponent(member, c)) return true;
    errors.add(*set.doc, ptr, where + "no component on '/" + target.path() + "' fits this field");
    return false;
}

}  // namespace

bool buildScene(const SceneData& data, Scene& scene, ErrorList& errors) {
    Built built;
    built.objects.reserve(data.objects.size());
    built.components.resize(data.objects.size());
    for (std::size_t i = 0; i < data.objects.size(); ++i) {
        const ObjectDesc& d = data.objects[i];
        // Works only because parents stand before their children in the data: the entry of a later
        // parent would not exist yet.
        Object* parent = d.parent >= 0 ? built.objects[static_cast<std::size_t>(d.parent)] : nullptr;
        Object& o = scene.createObject(d.name, parent);
        o.setTag(d.tag);
        o.setLayer(d.layer);
        o.setLocalPosition(d.position);
        o.setLocalRotation(d.rotation);
        o.setLocalScale(d.scale);
        built.objects.push_back(&o);
        auto& comps = built.components[i];
        comps.reserve(d.components.size());
        for (auto& cd : d.components) {
            Component& c = cd.type->addTo(o);
            // Plain fields are set right after the component is added, before the next one is
            // made.
            for (auto& set : cd.fields) writeValues(set, c);
            comps.push_back(&c);
        }
    }

    bool ok = true;
    // Each placement was finite on its own; multiplied along the parent chain (3e38 under a
    // scale of 2) it may not be.
    for (Object* o : built.objects) {
        const glm::mat4 m = o->worldMatrix();
        bool finite = true;
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) finite &= std::isfinite(m[c][r]);
        // 3e38 times 2 is 6e38, above the float limit of about 3.4e38, and becomes infinity. The
        // loop goes on so that each such object is reported.
        if (!finite) {
            errors.add(data.file, "", 0, "object '/" + o->path() + "': its placement in the world is beyond the range of numbers");
            ok = false;
        }
    }
    for (std::size_t i = 0; i < data.objects.size(); ++i) {
        const auto& descs = data.objects[i].components;
        for (std::size_t k = 0; k < descs.size(); ++k) {
            for (auto& set : descs[k].fields) {
                const FieldInfo& f = *set.field;
                if (!holdsRefs(f)) continue;
                void* member = f.address(*built.components[i][k]);
                if (f.kind != FieldKind::List) {
                    // A single reference has its target in refs[0]. `&=` still calls writeRef
                    // after an earlier failure, so later bad references are reported as well.
                    ok &= writeRef(f.kind, f, member, set.refs[0], built, set, set.pointer, *descs[k].type, errors);
                    continue;
                }
                // Relies on writeValues having sized the list to match refs, one target per
                // element.
                for (std::size_t e = 0; e < set.refs.size(); ++e)
                    ok &= writeRef(f.element, f, f.elementAddress(member, e), set.refs[e], built, set,
                                   childPointer(set.pointer, e), *descs[k].type, errors);
            }
        }
    }

    // Inactive objects are switched off last, once everything under them exists.
    for (std::size_t i = 0; i < data.objects.size(); ++i)
        if (!data.objects[i].active) built.objects[i]->setActive(false);
    return ok;
}

}  // namespace engine
