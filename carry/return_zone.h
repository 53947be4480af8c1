// Return zones: trigger volumes that send fallen shapes and laser blocks back to a respawn
// point. Twenty classes of one behaviour, stamped out from return_zones.inl.
//
// On every entry each tag of the class is compared, in the class's order, with the entering
// object's tag; a match moves the object referenced by that tag's field (not necessarily the
// entering one) to `respownpoint`. Only the world position changes, so a falling body keeps
// its speed. A match whose field or respawn point is unset ends the entry's handling there.
// Zones keep no state and have no per-frame work.
//
// Storage: every field any zone class declares is a member of ReturnZoneBase; each class
// registers (and so lets scenes set) only the fields of its own row, in its declared order.
#pragma once

#include <string_view>

#include "carry/small_list.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine { class ComponentRegistry; }

namespace game {

/// The field each tag moves, unless a class's row names another.
struct TagField {
    std::string_view tag;
    std::string_view field;
};
inline constexpr TagField kTagFields[] = {
    {"box1", "pox1"},         {"box2", "pox2"},         {"box3", "pox3"},     {"box4", "pox4"},
    {"sricle1", "zricle1"},   {"sricle2", "zricle2"},   {"donat1", "donat"},  {"donat2", "gonat2"},
    {"star1", "ztar"},        {"star2", "ztar2"},       {"star3", "ztar3"},   {"star4", "ztar4"},
    {"trangle1", "thrangle1"}, {"trangle2", "thrangle2"}, {"trangle3", "thrangle3"},
    {"laser", "lazer"},       {"laser2", "lazer2"},     {"laser3", "lazer3"},
};

/// One line of return_zones.inl.
struct ReturnZoneRow {
    SmallList<std::string_view, 12> tags;  ///< in test order
    SmallList<TagField, 2> renamed;        ///< fields that differ from kTagFields
    struct FieldMove {
        std::string_view field, after;
    } declaredAfter;                       ///< one field declared out of test order, or empty
};

class ReturnZoneBase : public engine::Component {
public:
    using Field = engine::Ref<engine::Object> ReturnZoneBase::*;
    struct NamedField {
        std::string_view name;
        Field member;
    };
    /// Every field a return zone class may declare, by name.
    static const NamedField kFields[23];

    /// One resolved test: the tag and the member it moves.
    struct Slot {
        std::string_view tag;
        std::string_view fieldName;
        Field member = nullptr;
    };
    struct Slots {
        Slot test[12]{};   ///< in test order
        int count = 0;
        int declared[12]{};///< indices into test, in declaration order
    };
    /// Resolves a row's field names; an unknown field name fails to compile.
    static constexpr Slots resolve(const ReturnZoneRow& row);

protected:
    void handleEntry(const Slots& slots, const engine::Collider& other);

private:
    template <class>
    friend class ReturnZone;

    // Set in the scene, private to the zone.
    engine::Ref<engine::Object> pox1, pox2, pox3, pox4;
    engine::Ref<engine::Object> zricle1, zricle2, sricle;
    engine::Ref<engine::Object> donat, gonat2;
    engine::Ref<engine::Object> ztar, ztar1, ztar2, ztar3, ztar4;
    engine::Ref<engine::Object> thrangle1, thrangle2, thrangle3;
    engine::Ref<engine::Object> lazer, lazer2, lazer3;
    engine::Ref<engine::Object> player, player2;
    engine::Ref<engine::Object> respownpoint;  ///< where every object of the zone is moved
};

inline constexpr ReturnZoneBase::NamedField ReturnZoneBase::kFields[23] = {
    {"pox1", &ReturnZoneBase::pox1},           {"pox2", &ReturnZoneBase::pox2},
    {"pox3", &ReturnZoneBase::pox3},           {"pox4", &ReturnZoneBase::pox4},
    {"zricle1", &ReturnZoneBase::zricle1},     {"zricle2", &ReturnZoneBase::zricle2},
    {"sricle", &ReturnZoneBase::sricle},       {"donat", &ReturnZoneBase::donat},
    {"gonat2", &ReturnZoneBase::gonat2},       {"ztar", &ReturnZoneBase::ztar},
    {"ztar1", &ReturnZoneBase::ztar1},         {"ztar2", &ReturnZoneBase::ztar2},
    {"ztar3", &ReturnZoneBase::ztar3},         {"ztar4", &ReturnZoneBase::ztar4},
    {"thrangle1", &ReturnZoneBase::thrangle1}, {"thrangle2", &ReturnZoneBase::thrangle2},
    {"thrangle3", &ReturnZoneBase::thrangle3}, {"lazer", &ReturnZoneBase::lazer},
    {"lazer2", &ReturnZoneBase::lazer2},       {"lazer3", &ReturnZoneBase::lazer3},
    {"player", &ReturnZoneBase::player},       {"player2", &ReturnZoneBase::player2},
    {"respownpoint", &ReturnZoneBase::respownpoint},
};

constexpr ReturnZoneBase::Slots ReturnZoneBase::resolve(const ReturnZoneRow& row) {
    auto memberNamed = [](std::string_view name) -> Field {
        for (const auto& f : kFields)
            if (f.name == name) return f.member;
        throw "return zone table: unknown field";
    };
    Slots s;
    for (std::string_view tag : row.tags) {
        std::string_view field;
        for (const auto& r : row.renamed)
            if (r.tag == tag) field = r.field;
        if (field.empty())
            for (const auto& d : kTagFields)
                if (d.tag == tag) field = d.field;
        if (field.empty()) throw "return zone table: tag without a field";
        s.test[s.count] = Slot{tag, field, memberNamed(field)};
        ++s.count;
    }
    // Declaration order: the test order, with one field moved after another if the row says so.
    int n = 0;
    int moved = -1;
    for (int i = 0; i < s.count; ++i)
        if (s.test[i].fieldName == row.declaredAfter.field) moved = i;
    if (!row.declaredAfter.field.empty() && moved < 0) throw "return zone table: unknown field to move";
    for (int i = 0; i < s.count; ++i) {
        if (i == moved) continue;
        s.declared[n++] = i;
        if (moved >= 0 && s.test[i].fieldName == row.declaredAfter.after) s.declared[n++] = moved;
    }
    if (n != s.count) throw "return zone table: declared-after field not in the row";
    return s;
}

/// One return zone class; `Self` gives kRow.
template <class Self>
class ReturnZone : public ReturnZoneBase {
public:
    /// The class's row, resolved (and checked) at compile time.
    static const Slots& slots() {
        static constexpr Slots resolved = resolve(Self::kRow);
        return resolved;
    }
    void onEnter(engine::Collider& other) override { handleEntry(slots(), other); }

    /// Registers the class under its name with its row's fields and `respownpoint`.
    template <class Builder>
    static void describe(Builder& type) {
        const Slots& s = slots();
        for (int i = 0; i < s.count; ++i) {
            const Slot& slot = s.test[s.declared[i]];
            type.field(std::string(slot.fieldName), slot.member);
        }
        type.field("respownpoint", &ReturnZoneBase::respownpoint);
    }
};

#define RETURN_ZONE_TAGS(...) {__VA_ARGS__}
#define RETURN_ZONE(Name, Tags, Renamed, DeclaredAfter)                                         \
    class Name final : public ReturnZone<Name> {                                                \
    public:                                                                                     \
        static constexpr const char* kName = #Name;                                             \
        static constexpr ReturnZoneRow kRow{RETURN_ZONE_TAGS Tags, RETURN_ZONE_TAGS Renamed,    \
                                            RETURN_ZONE_TAGS DeclaredAfter};                    \
    };
#include "carry/return_zones.inl"
#undef RETURN_ZONE
#undef RETURN_ZONE_TAGS

/// Registers the twenty return zone classes.
void registerReturnZones(engine::ComponentRegistry& registry);

}  // namespace game
