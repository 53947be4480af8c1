/*
 * Checks that a return zone, when a tagged collider enters it, moves the object in the field
 * matched to that tag to the respawn point. Zones come from zone() by type or from the registry by
 * class name, and either way their private fields are set through setField. Tables tie classes to
 * tags, fields and field order. The last test sets a zone against a carry controller holding the
 * same box.
 */
#include <gtest/gtest.h>

#include "carry/carry_controller.h"
#include "carry/return_zone.h"
#include "tests/carry/carry_fixture.h"

namespace {

struct ReturnZones : carrytest::CarryScene {
    engine::Object& respawn = scene.createObject("Respawn");
    // No test object starts at this point, so a position equal to it means a zone moved the
    // object.
    ReturnZones() { respawn.setWorldPosition({-5, 3, 7}); }

    template <class Z>
    Z& zone() {
        engine::Object& o = scene.createObject(std::string("Zone-") + Z::kName);
        o.add<engine::BoxCollider>().isTrigger = true;
        auto& z = o.add<Z>();
        // Only the respawn point is set here; the shape fields stay unset until a test fills them.
        // A wrong name fails the test, but the assertion leaves only setField, so the code here
        // goes on.
        setField(z, "respownpoint", &respawn);
        frame();
        return z;
    }
    // Each call makes a new collider, so what enters is never the object a field points at.
    void enter(engine::Component& z, const std::string& tag) { scene.sendEnter(z.object(), collider("In-" + tag, tag)); }
};

TEST_F(ReturnZones, MovesTheObjectOfTheTagsFieldNotTheEnteringOne) {
    auto& z = zone<game::key>();
    auto& fallen = shape("Fallen", {1, -20, 1});
    auto& shelf = scene.createObject("Shelf");
    fallen.setParent(&shelf);
    fallen.setWorldRotation(engine::eulerDegrees({0, 30, 0}));
    auto& body = *fallen.find<engine::RigidBody>();
    body.setVelocity({0, -9, 2});
    setField(z, "pox1", &fallen);

    auto& entering = collider("Entering", "box1");
    entering.object().setWorldPosition({8, -30, 8});
    // No frame runs between the event and the checks, so gravity cannot change the velocity that
    // is compared exactly.
    scene.sendEnter(z.object(), entering);

    EXPECT_EQ(fallen.worldPosition(), respawn.worldPosition());
    EXPECT_EQ(entering.object().worldPosition(), glm::vec3(8, -30, 8));
    EXPECT_EQ(body.velocity(), glm::vec3(0, -9, 2)) << "a falling body keeps its speed";
    EXPECT_EQ(fallen.parent(), &shelf);
    // The dot product of two equal unit quaternions is 1. A rotation reset to identity would give
    // cos 15 degrees, about 0.966, far outside the tolerance.
    EXPECT_NEAR(glm::dot(fallen.worldRotation(), engine::eulerDegrees({0, 30, 0})), 1.0f, 1e-5f);
}

TEST_F(ReturnZones, EachClassAnswersOnlyToItsOwnTagsThroughItsOwnFields) {
    struct Case {
        const char* cls;
        const char* tag;
        const char* field;  // null: the tag is ignored
    };
    // The mapping belongs to the class and cannot be derived from the tag: star1 moves ztar1 in
    // keyreteron but ztar in keey.
    const Case cases[] = {
        {"key", "laser2", "lazer2"},        {"key", "laser3", nullptr},
        {"key", "Player", nullptr},         {"keyy", "donat2", "gonat2"},
        {"kyertorn", "laser", nullptr},     {"rttornkey", "laser", nullptr},
        {"reetornkey", "laser", nullptr},   {"reetornkey", "box4", "pox4"},
        {"reetornkey", "sricle1", "sricle"}, {"keyreteron", "star1", "ztar1"},
        {"keyreytornn", "star1", "ztar1"},  {"keey", "star1", "ztar"},
        {"triggerreturn", "box1", "player"}, {"triggerreturn", "box2", "player2"},
        {"ceyretorn", "trangle3", "thrangle3"}, {"keeyyretorn", "star4", "ztar4"},
    };
    for (const Case& k : cases) {
        const auto* type = rt.registry().find(k.cls);
        ASSERT_NE(type, nullptr) << k.cls;
        auto& o = scene.createObject(std::string("Zone-") + k.cls);
        auto& z = type->addTo(o);
        setField(z, "respownpoint", &respawn);
        // Every field of the class points at its own object, so a wrong field shows.
        std::vector<engine::Object*> targets;
        for (const auto& f : type->fields) {
            // This field must keep pointing at respawn. The others are taken to be object
            // references, since setField casts the address without checking the field's type.
            if (f.name == "respownpoint") continue;
            auto& t = scene.createObject(f.name);
            t.setWorldPosition({0, -50, 0});
            setField(z, f.name, &t);
            targets.push_back(&t);
        }
        frame();
        enter(z, k.tag);
        for (auto* t : targets) {
            // For an ignored tag the null field stops the test before the name comparison, so no
            // target may move.
            bool shouldMove = k.field && t->name() == k.field;
            EXPECT_EQ(t->worldPosition() == respawn.worldPosition(), shouldMove)
                << k.cls << " on " << k.tag << ": field " << t->name();
        }
        // A misspelt field in the table would match no target, and the loop above would pass if
        // the zone moved nothing.
        if (k.field) {
            EXPECT_TRUE(type->field(k.field)) << k.cls << " declares " << k.field;
        }
        for (auto* t : targets) scene.destroy(*t);
        scene.destroy(o);
        frame();
    }
}

TEST_F(ReturnZones, FieldsAreDeclaredInTestOrderWithRespawnLast) {
    struct Case {
        const char* cls;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"key", {"pox1", "pox2", "zricle1", "zricle2", "lazer", "lazer2", "thrangle1", "respownpoint"}},
        {"keyreteron", {"pox1", "zricle1", "donat", "gonat2", "thrangle1", "ztar1", "lazer", "respownpoint"}},
        {"keyreytornn", {"pox1", "ztar1", "zricle1", "donat", "gonat2", "thrangle1", "lazer", "respownpoint"}},
        {"reetornkey", {"pox1", "pox2", "pox3", "pox4", "donat", "sricle", "respownpoint"}},
        {"triggerreturn", {"player", "player2", "respownpoint"}},
    };
    // Whole lists are compared, so a missing, extra or swapped field fails. keyreteron and
    // keyreytornn hold the same eight names and differ only in ztar1, sixth in one and second in
    // the other.
    for (const Case& k : cases) {
        const auto* type = rt.registry().find(k.cls);
        ASSERT_NE(type, nullptr) << k.cls;
        std::vector<std::string> names;
        for (const auto& f : type->fields) names.push_back(f.name);
        EXPECT_EQ(names, k.fields) << k.cls;
    }
}

TEST_F(ReturnZones, UnsetFieldOrRespawnPointMovesNothing) {
    auto& z = zone<game::kcey>();
    auto& box = shape("Box", {1, 1, 1});
    enter(z, "box1");  // pox1 unset
    // Now the gap is reversed, with the shape set and the point missing. The box starts away from
    // the origin, so a null point treated as zero would show.
    setField(z, "pox1", &box);
    setField(z, "respownpoint", nullptr);
    enter(z, "box1");
    EXPECT_EQ(box.worldPosition(), glm::vec3(1, 1, 1));
}

TEST_F(ReturnZones, HeldShapeReturnsToTheHandNextFrame) {
    auto& z = zone<game::key>();
    auto& box = shape("Box", fromGuide(1.0f));
    auto& c = controller<game::pickupbox>(box);
    setField(z, "pox1", &box);
    frame();
    tap(take);
    frame(2);
    ASSERT_TRUE(c.isHolding);
    // The zone moves the box at once but does not end the hold, so the controller puts it back at
    // the carry point on the next frame.
    enter(z, "box1");
    EXPECT_EQ(box.worldPosition(), respawn.worldPosition());
    frame();
    EXPECT_EQ(box.worldPosition(), guide.worldPosition());
}

}  // namespace
