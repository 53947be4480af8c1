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

// Every registered class is a scene component: none is made only by code, so there is no
// list of exceptions. These are placed only by levels 11 to 18, which are built on other
// branches: empty this list as they come in (the test names any that is placed by then).
const std::set<std::string> kNotYetPlaced = {
    // levels 11 to 18: orbit inputs, door cues, load zones, end zones (level 18 ends in 19)
    "thirdpirsolinputlevel11", "thirdpirsolinputlevel12", "thirdpirsolinputlevel13", "thirdpirsolinputlevel14",
    "thirdpirsolinputlevel15", "thirdpirsolinputlevel16", "thirdpirsolinputlevel17", "thirdpirsolinputlevel18",
    "sounddoorslelvl11", "sounddoorslelvl12", "sounddoorslelvl13", "sounddoorslelvl14",
    "sounddoorslelvl15", "sounddoorslelvl16", "sounddoorslelvl17", "sounddoorslelvl18",
    "loadlevel11", "loadlevel12", "loadlevel13", "loadlevel14", "loadlevel15", "loadlevel16", "loadlevel17", "loadlevel18",
    "unlocklevel12", "unlocklevel13", "unlocklevel14", "unlocklevel15", "unlocklevel16", "unlocklevel17",
    "unlocklevel18", "unlocklevel19",
    // pads, by the level whose door cue reads them
    "trrrigeersricle1", "trigertrangledoor", "trrrigeerbox1", "trrrigeerstar1", "trriigerrtrangle2",
    "trriigerrtrangle1", "trrrigeerbox2", "trrrigeerstar2",                                          // 11
    "treggerrtrangle2", "treggerrtrangle1", "treggerrstar1", "treggerrsricle1", "treggerrbox1", "treggerrbox2",  // 12
    "thregerbox1", "thregerdonat", "thregersricle1", "thregersricle2",                               // 13
    "tthregersricle1", "tthregertrangle", "tthregerbox2",                                            // 14
    "treigeerbox1", "treigeerdonat1", "treigeertrangle1", "treigeersricle1", "treigeerbox2",         // 15
    "thtregerdonat", "thtregerbox1", "thtregertrangle1", "thtregerstar1", "thtregersricle1", "thtregersricle2",
    "thtregerstar2",                                                                                 // 16
    "driggerbox1", "driggersricle1", "driggertrangle", "driggerbox2",                                // 17
    "yhriggertrangle", "yhriggerbox1", "yhriggerdonat1", "yhriggersricle1", "yhriggerstar",          // 18
    // hazard and return zones left for levels 11 to 18
    "anime1", "animee1", "animeeeliser", "animeei", "animeieliser", "kcey", "ccckeyy", "ceyretorn",  // 11-12
    "annemieelaser", "annnimme", "dieeelaser", "dielesar", "keyreytornn", "triggerreturn",           // 13-15
    "animeliser", "animlaser", "animmmme", "kekeyrespaon",  // 16-18 (keyey is in the practice yard already)
};

TEST(LevelContent, EveryRegisteredClassIsPlacedInSomeScene) {
    std::vector<std::string> registered;
    const auto found = classesInScenes(&registered);
    ASSERT_FALSE(found.empty());
    ASSERT_FALSE(registered.empty());
    for (const std::string& name : registered) {
        const bool placed = found.count(name) > 0, waiting = kNotYetPlaced.count(name) > 0;
        EXPECT_TRUE(placed || waiting) << name << " appears in no scene";
        EXPECT_FALSE(placed && waiting) << name << " is placed now: take it off the not-yet-placed list";
    }
    for (const std::string& name : kNotYetPlaced)
        EXPECT_TRUE(std::find(registered.begin(), registered.end(), name) != registered.end())
            << name << " is on the not-yet-placed list but no class of that name is registered";
}

}  // namespace
