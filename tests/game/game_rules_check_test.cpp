// `game check` finds scenes that load but cannot work: a door cue that cannot sound, a pad
// that can never see a shape or move its door, a carry controller without its buttons.
// Each fixture scene has one such fault next to parts that are fine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/game_app.h"
#include "app/game_rules_check.h"
#include "engine/core/runtime.h"
#include "tests/support/scratch_dir.h"

namespace fs = std::filesystem;

namespace {

// The parts of a scene that are fine: a sounding cue, a working pad, a carry controller
// with both buttons.
const char* kGoodParts = R"(
    { "name": "Cue", "components": [ { "type": "AudioSource" }, { "type": "sounddoor" } ] },
    { "name": "Pad1", "components": [ { "type": "BoxCollider", "isTrigger": true },
        { "type": "Animator", "controller": "controllers/door-open.json" }, { "type": "trigger1" } ] },
    { "name": "Take", "components": [ { "type": "UiRect" }, { "type": "FixedButton" } ] },
    { "name": "Throw", "components": [ { "type": "UiRect" }, { "type": "FixedButton" } ] },
    { "name": "Box", "components": [ { "type": "pickupbox", "Button3": "/Take", "Button4": "/Throw" } ] })";

struct GameRulesCheck : ::testing::Test {
    testsupport::ScratchDir scratch{"rules-check"};
    fs::path content = scratch / "content";
    engine::Runtime rt{(scratch / "data").string()};

    void SetUp() override {
        const char* src = std::getenv("SHAPES_SOURCE_DIR");
        ASSERT_NE(src, nullptr) << "SHAPES_SOURCE_DIR is not set";
        fs::create_directories(content / "scenes");
        for (const char* dir : {"prefabs", "controllers", "sounds", "sprites"})
            fs::create_directory_symlink(fs::path(src) / "content" / dir, content / dir);
        app::installGame(rt);
        rt.log().capture();
    }
    std::vector<engine::SceneError> check(const std::string& extra) {
        std::ofstream(content / "scenes" / "test.json")
            << R"({ "scene": "test", "objects": [)" << kGoodParts << (extra.empty() ? "" : ",") << extra << "] }";
        return app::checkGameRules(rt, content.string(), {"scenes/test.json"}, &warnings);
    }
    std::vector<engine::SceneError> warnings;
};

// Shapes (an object with a rigid body and a tag) whose tag nothing in the scene answers are
// warnings: the pad of the good parts answers "box1", a return zone "laser" and others, a
// cage "sricle1". Objects without a body and the character are not shapes.
TEST_F(GameRulesCheck, AShapeTagNothingAnswersIsAWarningWithTheNearestTag) {
    const std::string parts = R"(
        { "name": "Zone", "components": [ { "type": "BoxCollider", "isTrigger": true }, { "type": "key" } ] },
        { "name": "Cage", "components": [ { "type": "boxprison", "Button3": "/Take", "Button4": "/Throw" } ] },
        { "name": "Player", "tag": "Player", "components": [ { "type": "RigidBody" } ] },
        { "name": "Sign", "tag": "bxo1" })";
    auto shape = [](const char* name, const char* tag) {
        return std::string(R"({ "name": ")") + name + R"(", "tag": ")" + tag +
               R"(", "components": [ { "type": "BoxCollider" }, { "type": "RigidBody" } ] })";
    };
    struct Case {
        const char* tag;
        const char* warning;  // "" for none
    } cases[] = {
        {"box1", ""},
        {"laser", ""},
        {"sricle1", ""},
        {"bxo1", "scenes/test.json: warning: object /Shape: shape tag 'bxo1' is answered by no pad, cage or return zone of this scene (did you mean 'box1'?)"},
        {"Box1", "(did you mean 'box1'?)"},
        {"moon7", "shape tag 'moon7' is answered by no pad, cage or return zone of this scene"},
    };
    for (const Case& c : cases) {
        warnings.clear();
        auto errors = check(parts + "," + shape("Shape", c.tag) + "," + shape("Twin", c.tag));
        EXPECT_TRUE(errors.empty()) << c.tag;
        if (*c.warning == 0) {
            EXPECT_TRUE(warnings.empty()) << c.tag << ": " << (warnings.empty() ? "" : warnings[0].text());
            continue;
        }
        ASSERT_EQ(warnings.size(), 1u) << c.tag << ": one warning for the tag, not one per shape";
        EXPECT_NE(warnings[0].text().find(c.warning), std::string::npos) << warnings[0].text();
        if (std::string(c.tag) == "moon7") {
            EXPECT_EQ(warnings[0].text().find("did you mean"), std::string::npos) << "nothing near enough";
        }
    }
}

TEST_F(GameRulesCheck, EachFaultIsAnErrorNamingFileObjectAndWhatIsMissing) {
    struct Case {
        const char* fault;
        const char* message;  // the error's text after "scenes/test.json: "
    };
    const Case cases[] = {
        {R"({ "name": "Door", "children": [ { "name": "Cue", "components": [ { "type": "sounddoorslelvl4" } ] } ] })",
         "object /Door/Cue: door cue sounddoorslelvl4 has no AudioSource on its object"},
        {R"({ "name": "Pad2", "components": [ { "type": "BoxCollider", "isTrigger": true }, { "type": "trigger2" } ] })",
         "object /Pad2: target pad trigger2 has no Animator on its object"},
        {R"({ "name": "Pad2", "components": [ { "type": "BoxCollider" },
             { "type": "Animator", "controller": "controllers/door-open2.json" }, { "type": "trigger2" } ] })",
         "object /Pad2: target pad trigger2 has no trigger collider on its object"},
        {R"({ "name": "Pad2", "components": [ { "type": "BoxCollider", "isTrigger": true },
             { "type": "Animator" }, { "type": "tthregerbox1" } ] })",
         "object /Pad2: target pad tthregerbox1: its animation controller has no controller file, so it declares none of the parameters the pad drives (\"open\", \"open2\")"},
        {R"({ "name": "Pad2", "components": [ { "type": "BoxCollider", "isTrigger": true },
             { "type": "Animator", "controller": "controllers/door-open.json" }, { "type": "trigger2" } ] })",
         "object /Pad2: target pad trigger2: its controller controllers/door-open.json declares none of the bool parameters the pad drives (\"open2\")"},
        {R"({ "name": "Box2", "components": [ { "type": "pickupbox1", "Button4": "/Throw" } ] })",
         "object /Box2: carry controller pickupbox1 has no take button (Button3)"},
        {R"({ "name": "Caged", "components": [ { "type": "boxprison", "Button3": "/Take" } ] })",
         "object /Caged: carry controller boxprison has no throw button (Button4)"},
    };
    EXPECT_TRUE(check("").empty()) << "the good parts pass";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto errors = check(c.fault);
        std::string all;
        for (auto& e : errors) all += e.text() + "\n";
        ASSERT_EQ(errors.size(), 1u) << all;
        EXPECT_EQ(errors[0].text(), std::string("scenes/test.json: ") + c.message);
    }
}

}  // namespace
