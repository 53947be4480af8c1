/*
 * Keeps component types findable by name and by C++ class, and lets them be attached to objects.
 * Each type enters through insert, which fills the owning list and both maps together. Lookups
 * that miss give null; closest offers the nearest registered name by edit distance.
 */
#include "engine/core/registry.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/object.h"

namespace engine {

const char* toString(FieldKind k) {
    switch (k) {
        case FieldKind::Bool: return "bool";
        case FieldKind::Int: return "int";
        case FieldKind::Float: return "float";
        case FieldKind::String: return "string";
        case FieldKind::Vec2: return "vec2";
        case FieldKind::Vec3: return "vec3";
        case FieldKind::Color: return "color";
        case FieldKind::ObjectRef: return "object reference";
        case FieldKind::ComponentRef: return "component reference";
        case FieldKind::List: return "list";
    }
    return "?";
}

// The first match wins, since registration does not check for duplicates. The pointer goes into
// the vector, so registering another field can invalidate it.
const FieldInfo* ComponentType::field(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* ComponentType::method(std::string_view n) const {
    for (auto& m : methods)
        if (m.name == n) return &m;
    return nullptr;
}

Component& ComponentType::addTo(Object& object) const { return object.attach(create(), hooks, this); }

ComponentType& ComponentRegistry::insert(std::unique_ptr<ComponentType> type) {
    // Checked before anything is stored, so a throw leaves the registry unchanged.
    if (byName_.count(type->name)) throw std::logic_error("component type registered twice: " + type->name);
    ComponentType& ref = *type;
    byName_[ref.name] = &ref;
    // emplace keeps an existing entry: a class registered under two names is found by type under
    // the first.
    byType_.emplace(ref.cppType, &ref);
    types_.push_back(std::move(type));
    return ref;
}

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::find(std::type_index cppType) const {
    auto it = byType_.find(cppType);
    return it == byType_.end() ? nullptr : it->second;
}

std::string ComponentRegistry::closest(std::string_view name) const {
    std::vector<std::string> names;
    names.reserve(types_.size());
    for (auto& t : types_) names.push_back(t->name);
    return closestName(name, names);
}

int editDistance(std::string_view a, std::string_view b) {
    // Two rows are enough: prev[j] is the cost of turning the first i - 1 characters of a into the
    // first j of b.
    std::vector<int> prev(b.size() + 1), cur(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) prev[j] = static_cast<int>(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        cur[0] = static_cast<int>(i);
        for (std::size_t j = 1; j <= b.size(); ++j) {
            int sub = prev[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            cur[j] = std::min({prev[j] + 1, cur[j - 1] + 1, sub});
        }
        std::swap(prev, cur);
    }
    // The swap left the last finished row in prev.
    return prev[b.size()];
}

std::string closestName(std::string_view name, const std::vector<std::string>& candidates) {
    std::string best;
    // A name no designer typed gets no suggestion: the distance costs its length times each
    // candidate's.
    if (name.size() > kMaxNameLength) return best;
    // For "itme" the limit is 4, so "item" at distance 2 is taken and a later candidate must reach
    // 1 or less.
    int bestD = static_cast<int>(name.size() / 2) + 2;  // beyond this a suggestion is noise
    for (auto& c : candidates) {
        // The distance is at least the difference in length.
        std::size_t gap = c.size() > name.size() ? c.size() - name.size() : name.size() - c.size();
        if (gap >= static_cast<std::size_t>(bestD)) continue;
        int d = editDistance(name, c);
        if (d < bestD) {
            bestD = d;
            best = c;
        }
    }
    return best;
}

}  // namespace engine
