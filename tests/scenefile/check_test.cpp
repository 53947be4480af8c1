// The level check reads every scene of the list (or the files given) and reports every
// error at once; damaged versions of a good scene file all fail cleanly.
#include <gtest/gtest.h>

#include <set>

#include "tests/scenefile/test_content.h"

namespace scenetest {
namespace {

// The damage test edits this text by searching for fragments of it, so rewording a fragment here
// means changing the matching row there too. The search takes the first match: "[1, 2, 3]" hits
// Cart's position and not Driver's tint, because "[1, 2, 3, 4]" has a comma where the bracket
// would be.
const char* kGood = R"({
  "scene": "Good",
  "objects": [
    { "name": "Cart", "position": [1, 2, 3], "rotation": [0, 45, 0],
      "components": [ { "type": "Mover", "speed": 3 }, { "type": "Lamp", "tint": "#ff8800" } ],
      "children": [ { "name": "Seat", "active": false } ] },
    { "prefab": "prefabs/p.json", "name": "P1", "set": { ".#Probe": { "count": 4 } }, "place": { "Arm": { "scale": [2, 2, 2] } } },
    { "name": "Driver", "components": [ { "type": "Probe", "flag": true, "label": "x", "target": "/Cart/Seat",
        "mover": "/Cart#Mover", "numbers": [1, 2], "targets": ["/P1/Arm", null], "tint": [1, 2, 3, 4], "point": [0, 1, 0] } ] }
  ]
})";
// The Probe's target "Arm" is a child inside this prefab, so the reference resolves even when the
// file is checked alone. P1 in the good scene relies on both parts: "set" needs the Probe on the
// root and "place" needs Arm.
const char* kPrefab = R"({ "prefab": { "name": "P", "components": [ { "type": "Probe", "target": "Arm" } ], "children": [ { "name": "Arm" } ] } })";

class CheckTest : public SceneFileTest {
protected:
    // The scene instances the prefab, so both files must be there or the good scene would fail for
    // want of prefabs/p.json. No scenes.json is written here; a test that relies on the list
    // writes its own.
    void SetUp() override {
        content.write("prefabs/p.json", kPrefab);
        content.write("scenes/good.json", kGood);
    }
    // With no files given, the check falls back to scenes.json in the content folder; otherwise it
    // reads the files named.
    std::vector<SceneError> check(const std::vector<std::string>& files = {}) {
        return checkContent(rt, content.dir(), files);
    }
};

TEST_F(CheckTest, ChecksEverySceneOfTheListAndReportsAllErrors) {
    content.write("scenes.json", R"({ "scenes": ["scenes/good.json", "scenes/bad.json", "scenes/gone.json", 7] })");
    content.write("scenes/bad.json", R"({ "objects": [ { "name": "A", "components": [ { "type": "Mover", "speed": [] } ] },
      { "name": "B", "components": [ { "type": "Probe", "mover": "/A#Lamp" }, { "type": "Probe", "mover": "/B" } ] } ] })");
    auto errors = check();
    // Collecting names in a set folds several errors of one file into one entry and makes their
    // order irrelevant. That scenes/gone.json is not in the expected set shows the error is filed
    // under the list.
    std::set<std::string> files;
    for (auto& e : errors) files.insert(e.file);
    // The missing scene is reported at its line in the list, where the fix goes.
    EXPECT_EQ(files, (std::set<std::string>{"scenes.json", "scenes/bad.json"})) << joined(errors);
    EXPECT_EQ(errors.size(), 4u) << joined(errors);
}

TEST_F(CheckTest, AMissingSceneFileIsReportedAtItsLineInTheList) {
    content.write("scenes.json", "{ \"scenes\": [\n  \"scenes/good.json\",\n  \"scenes/levle02.json\"\n] }");
    auto errors = check();
    ASSERT_EQ(errors.size(), 1u) << joined(errors);
    EXPECT_EQ(errors[0].text(), "scenes.json:3 /scenes/1: scene file 'scenes/levle02.json' does not exist");
    errors = check({"scenes.json"});  // the list given by name is read the same way
    ASSERT_EQ(errors.size(), 1u) << joined(errors);
    EXPECT_EQ(errors[0].line, 3);
}

TEST_F(CheckTest, ACleanListHasNoErrors) {
    content.write("scenes.json", R"({ "scenes": ["scenes/good.json"] })");
    auto errors = check();
    EXPECT_TRUE(errors.empty()) << joined(errors);
}

TEST_F(CheckTest, ChecksGivenFilesOfEveryKind) {
    // Alone, a prefab's references to the scene cannot be checked; its own ones can.
    content.write("prefabs/broken.json",
                  R"({ "prefab": { "name": "P", "components": [ { "type": "Probe", "target": "Leg", "mover": "/Cart#Mover" } ] } })");
    content.write("lists/two.json", R"({ "scenes": ["scenes/good.json"] })");
    // A path on disk inside the content folder works as well as a content-relative one.
    auto errors = check({content.dir() + "/scenes/good.json", "prefabs/p.json", "prefabs/broken.json", "lists/two.json"});
    // The one error is "Leg", which the prefab should hold itself but does not. "/Cart#Mover"
    // starts at the scene's top level, which a prefab checked alone does not have, so it adds no
    // second error.
    ASSERT_EQ(errors.size(), 1u) << joined(errors);
    EXPECT_EQ(errors[0].file, "prefabs/broken.json") << joined(errors);
    EXPECT_EQ(errors[0].pointer, "/prefab/components/0/target");
}

TEST_F(CheckTest, TheCheckLeavesTheRuntimeAlone) {
    content.write("scenes.json", R"({ "scenes": ["scenes/good.json"] })");
    // A named, empty scene is made current first, so that a check which swapped the scene or built
    // objects in it would show up below.
    rt.newScene("current");
    check();
    EXPECT_EQ(rt.scene()->name(), "current");
    EXPECT_TRUE(rt.scene()->objects().empty());
}

// Damaged versions of a good file: every truncation, and edits a hand or a bad merge makes.
TEST_F(CheckTest, DamagedVersionsOfAGoodSceneFailCleanly) {
    const std::string good = kGood;
    // The undamaged file must load first; otherwise the failures below could come from the base
    // text and would prove nothing about the damage.
    ASSERT_TRUE(load("scenes/good.json").empty());

    std::vector<std::string> damaged;
    std::size_t end = good.find_last_not_of(" \n");
    // Cuts fall at 0, 7, 14 and so on, starting with an empty file. Since end is the index of the
    // last brace and n stays below it, each piece lacks at least that brace and cannot be complete
    // JSON.
    for (std::size_t n = 0; n < end; n += 7) damaged.push_back(good.substr(0, n));
    // Each pair is text to find and its replacement, applied alone to a fresh copy. The count
    // 4294967296 is 2 to the power 32: cut down to 32 bits it becomes 0, so it catches a reader
    // that narrows before checking the range.
    const std::pair<const char*, const char*> edits[] = {
        {"\"objects\": [", "\"objects\": {"},
        {"\"objects\"", "\"object\""},
        {"[1, 2, 3]", "[1, 2]"},
        {"[1, 2, 3]", "[1, \"2\", 3]"},
        {"\"speed\": 3", "\"speed\": null"},
        {"\"speed\": 3", "\"speed\": 1e999"},
        {"\"speed\": 3", "\"speed\": true"},
        {"\"name\": \"Cart\"", "\"name\": 5"},
        {"\"name\": \"Cart\"", "\"name\": \"Ca/rt\""},
        {"\"type\": \"Mover\"", "\"type\": {}"},
        {"\"type\": \"Mover\"", "\"tipe\": \"Mover\""},
        {"prefabs/p.json", "prefabs/q.json"},
        {"prefabs/p.json", ""},
        {"\"/Cart/Seat\"", "\"/Cart/Seat/\\u00e9\""},
        {"\"/Cart/Seat\"", "\"\""},
        {"\"/Cart/Seat\"", "[\"/Cart/Seat\"]"},
        {"\"/Cart#Mover\"", "\"/Cart#\""},
        {"\"/Cart#Mover\"", "\"#\""},
        {"\"#ff8800\"", "\"#ff88zz\""},
        {"[1, 2, 3, 4]", "[1, 2, 3, 400]"},
        {"[1, 2, 3, 4]", "[-1, 2, 3, 4]"},
        {"\"numbers\": [1, 2]", "\"numbers\": [1, [2]]"},
        {"\"numbers\": [1, 2]", "\"numbers\": 12"},
        {"\"count\": 4", "\"count\": 4294967296"},
        {"\"count\": 4", "\"count\": -4294967296"},
        {"\"set\": {", "\"set\": [{"},
        {".#Probe", "Probe"},
        {".#Probe", ".#"},
        {"\"Arm\": {", "\"..\": {"},
        {"\"rotation\": [0, 45, 0]", "\"rotation\": \"45\""},
        {"{ \"name\": \"Driver\"", "7, { \"name\": \"Driver\""},
        {"\"targets\": [\"/P1/Arm\", null]", "\"targets\": [\"/P1/Arm\", 0]"},
        {"\"active\": false", "\"active\": \"no\""},
        {"\"scene\": \"Good\"", "\"scene\": [\"Good\"]"},
    };
    for (auto& [from, to] : edits) {
        std::string text = good;
        auto at = text.find(from);
        // A pair whose text has gone from the good scene stops the test here, naming the fragment,
        // instead of making replace throw on npos.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, std::string(from).size(), to);
        damaged.push_back(text);
    }
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        content.write("scenes/damaged.json", damaged[i]);
        auto errors = load("scenes/damaged.json");
        ASSERT_FALSE(errors.empty()) << "version " << i << " loaded:\n" << damaged[i];
        for (auto& e : errors) {
            EXPECT_FALSE(e.file.empty());
            EXPECT_FALSE(e.message.empty());
        }
        // A failed load must leave no half-built objects behind, even when the mistake comes after
        // valid ones.
        EXPECT_TRUE(scene->objects().empty()) << "version " << i;
    }
}

TEST_F(CheckTest, DeeplyNestedFilesFailWithoutExhaustingTheStack) {
    std::string objects, close;
    for (int i = 0; i < 5000; ++i) {
        // Each round opens an object and an array, so 5000 rounds nest about 10,000 deep. The
        // closing text is the same each time, so appending it keeps the brackets matched.
        objects += "{ \"name\": \"N\", \"children\": [";
        close += "] }";
    }
    content.write("scenes/deep.json", "{ \"objects\": [" + objects + close + "] }");
    auto errors = load("scenes/deep.json");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("nested more than"), std::string::npos) << errors[0].text();

    // The wrong type of "count" is deliberate. A single error, the one about depth, shows that the
    // file is refused before its fields are looked at.
    std::string arrays = std::string(100000, '[') + std::string(100000, ']');
    content.write("scenes/arrays.json", "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"Probe\", "
                                        "\"numbers\": [" + arrays + "], \"count\": \"x\" } ] } ] }");
    errors = load("scenes/arrays.json");
    ASSERT_EQ(errors.size(), 1u) << joined(errors);
    EXPECT_NE(errors[0].message.find("nested more than 64 deep"), std::string::npos) << errors[0].text();
}

// Single flipped bytes: they may or may not break the file, but never the game.
TEST_F(CheckTest, FlippedBytesNeverCrash) {
    const std::string good = kGood;
    const char replacements[] = {'{', '}', '[', ']', '"', ',', ':', '\\', '/', '#', '.', '0', '\0', '\xff'};
    // A fixed seed gives the same 300 texts on each run, so a failure can be repeated. The
    // unsigned arithmetic wraps by definition.
    std::uint32_t seed = 12345;
    for (int i = 0; i < 300; ++i) {
        seed = seed * 1664525u + 1013904223u;
        std::string text = good;
        // Position and replacement come from the higher bits, since the low bits of such a
        // generator repeat after short cycles. The array holds single chars, so sizeof is also its
        // number of entries.
        text[(seed >> 8) % text.size()] = replacements[(seed >> 20) % sizeof(replacements)];
        content.write("scenes/flipped.json", text);
        auto errors = load("scenes/flipped.json");
        if (errors.empty()) {
            EXPECT_FALSE(scene->objects().empty());
        }
    }
}

}  // namespace
}  // namespace scenetest
