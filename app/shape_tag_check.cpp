/*
 * Collects the tags that a scene's components respond to, then warns about rigid bodies whose tag
 * is missing from that set. Pads list their own entries, while other classes are looked up by type
 * name in a table built once, on first use, from the carry .inl files. The whole set must be
 * complete before any shape is judged, since a shape may precede its pad in the object list. A tag
 * that fails is compared with the set by edit distance to find a suggestion.
 */
#include "app/shape_tag_check.h"

#include <algorithm>
#include <map>
#include <set>

#include "carry/caged_carry.h"
#include "engine/core/scene.h"
#include "engine/physics/rigid_body.h"
#include "puzzle/target_pad.h"

namespace app {

namespace {

using TagTable = std::map<std::string, std::vector<std::string>, std::less<>>;

// The classes whose tags are fixed by the carry tables, read from the same tables.
const TagTable& tableTags() {
    static const TagTable table = [] {
        TagTable t;
// The .inl files pass each list in parentheses, so TAG_LIST followed by a list becomes a macro
// call, and the variadic form lets the commas through as vector elements.
#define TAG_LIST(...) std::vector<std::string>{__VA_ARGS__}
#define RETURN_ZONE(Name, Tags, Renamed, After) t[#Name] = TAG_LIST Tags;
#include "carry/return_zones.inl"
#undef RETURN_ZONE
#define CAGED_CLASS(Name, Gate, Gate2, Partner, Reach) \
    t[#Name] = TAG_LIST Gate;                          \
    for (auto& g : TAG_LIST Gate2) t[#Name].push_back(g);
#include "carry/caged_classes.inl"
#undef CAGED_CLASS
#undef TAG_LIST
        // The ledge that carries the character on the riding triangle (carry/ledge.cpp).
        t["tringleplatform"] = {"trangle2level3"};
        return t;
    }();
    return table;
}

std::string objectPath(const engine::Object& o) {
    std::string path;
    for (const engine::Object* p = &o; p; p = p->parent()) path = "/" + p->name() + path;
    return path;
}

// Levenshtein distance kept in a single row: until the inner loop overwrites it, row[j] still
// belongs to the previous letter of a, and diag saves that older row's entry at j - 1. "cub"
// against "cube" gives 1, one insertion.
std::size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diag = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

// Tags that are not shapes: the character, the camera and objects without a tag.
bool notAShapeTag(const std::string& tag) {
    return tag.empty() || tag == "Untagged" || tag == "Player" || tag == "MainCamera";
}

}  // namespace

std::vector<std::string> tagsAnsweredBy(const engine::Component& component) {
    std::vector<std::string> tags;
    if (auto* pad = dynamic_cast<const game::TargetPad*>(&component)) {
        for (const game::PadEntry& e : pad->entries()) tags.emplace_back(e.tag);
        return tags;
    }
    const auto& table = tableTags();
    if (auto it = table.find(component.typeName()); it != table.end()) tags = it->second;
    return tags;
}

std::string closestTag(const std::string& word, const std::vector<std::string>& candidates) {
    std::string best;
    // Starting at 3 with a strict comparison accepts distances 0 to 2. On a tie the earlier
    // candidate wins, which for checkShapeTags is the first in sort order.
    std::size_t bestDistance = 3;
    for (const std::string& c : candidates)
        if (std::size_t d = editDistance(word, c); d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    return best;
}

void checkShapeTags(const engine::Scene& scene, const std::string& file, std::vector<engine::SceneError>& warnings) {
    std::set<std::string> answered;
    for (auto& owned : scene.objects())
        for (auto& c : owned->components())
            for (auto& tag : tagsAnsweredBy(*c)) answered.insert(tag);
    const std::vector<std::string> candidates(answered.begin(), answered.end());
    std::set<std::string> reported;
    for (auto& owned : scene.objects()) {
        const engine::Object& o = *owned;
        if (notAShapeTag(o.tag()) || !o.find<engine::RigidBody>() || answered.count(o.tag())) continue;
        if (!reported.insert(o.tag()).second) continue;  // one warning per tag
        const std::string best = closestTag(o.tag(), candidates);
        warnings.push_back({file, "", 0,
                            "warning: object " + objectPath(o) + ": shape tag '" + o.tag() +
                                "' is answered by no pad, cage or return zone of this scene" +
                                (best.empty() ? "" : " (did you mean '" + best + "'?)")});
    }
}

}  // namespace app
