// The levels as shipped, read through the real scene loader: every component class the game
// registers (carry and caged classes, pads, cues, zones, inputs, ...) is placed in some
// scene, so none of them is left untried by a player (a level redesign that swaps a class
// can otherwise drop one unnoticed).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "engine/core/class_value.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_source.h"
#include "engine/scenefile/scene_files.h"
#include "tests/support/scratch_dir.h"

namespace {

const std::vector<std::string> kCarryClasses = {
#define CARRY_CLASS(Name, Reach) #Name,
#include "carry/carry_classes.inl"
#undef CARRY_CLASS
};

const std::vector<std::string> kCagedClasses = {
#define CAGED_CLASS(Name, Gates, Gates2, Partner, Reach) #Name,
#include "carry/caged_classes.inl"
#undef CAGED_CLASS
};

/// Component class name -> names of the scenes that carry it, for every scene in the list.
/// `registered` receives every component class the game registers.
std::map<std::string, std::set<std::string>> classesInScenes(std::vector<std::string>* registered = nullptr) {
    testsupport::ScratchDir data{"level-content"};
    engine::Runtime rt{data.str()};
    engine::resetClassValues();
    rt.log().capture();
    app::installGame(rt);
    if (registered)
        for (const auto& type : rt.registry().types()) registered->push_back(type->name);
    const char* src = std::getenv("SHAPES_SOURCE_DIR");
    EXPECT_NE(src, nullptr) << "SHAPES_SOURCE_DIR is not set";
    if (!src) return {};
    auto source = engine::makeSceneSource(rt, std::string(src) + "/content");
    std::map<std::string, std::set<std::string>> found;
    for (int i = 0; i < source->sceneCount(); ++i) {
        std::string error;
        auto prepared = source->prepare(i, error);
        EXPECT_TRUE(prepared) << "scene " << i << ": " << error;
        if (!prepared) continue;
        engine::Scene& scene = rt.newScene(source->sceneName(i));
        EXPECT_TRUE(source->instantiate(*prepared, scene, error)) << "scene " << i << ": " << error;
        for (const auto& object : scene.objects())
            for (const auto& component : object->components()) found[component->typeName()].insert(scene.name());
    }
    engine::resetClassValues();
    return found;
}

TEST(LevelContent, EveryCarryAndCagedClassIsPlayedInSomeLevel) {
    const auto found = classesInScenes();
    ASSERT_FALSE(found.empty());
    for (const auto* table : {&kCarryClasses, &kCagedClasses})
        for (const std::string& name : *table) EXPECT_TRUE(found.count(name)) << name << " appears in no scene";
    EXPECT_EQ(kCarryClasses.size(), 20u);
    EXPECT_EQ(kCagedClasses.size(), 7u);
}

// Every registered class is a scene component, but for the few that code adds to objects at
// run time (the HUD gives every button its tap sound, the TAKE light gives TAKE its short-tap
// catcher).
const std::set<std::string> kAddedByCode = {"TakeTap", "TapSound"};

TEST(LevelContent, EveryRegisteredClassIsPlacedInSomeScene) {
    std::vector<std::string> registered;
    const auto found = classesInScenes(&registered);
    ASSERT_FALSE(found.empty());
    ASSERT_FALSE(registered.empty());
    for (const std::string& name : registered) {
        if (!kAddedByCode.count(name)) {
            EXPECT_TRUE(found.count(name) > 0) << name << " appears in no scene";
        }
    }
    for (const std::string& name : kAddedByCode)
        EXPECT_TRUE(std::find(registered.begin(), registered.end(), name) != registered.end()) << name << " is not registered";
}

}  // namespace
