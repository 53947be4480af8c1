// Files made to hurt: numbers past every range, repeated keys, deep nesting, huge names,
// floods of errors, placements that overflow, and broken controllers or sounds that only
// the level check reads. Each gives a content error with its file (and line where there is
// one), in bounded time, and never takes the process down.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/scenefile/test_content.h"

namespace scenetest {
namespace {

std::string component(const std::string& fields) {
    return "{ \"objects\": [ { \"name\": \"A\",\n \"components\": [ { \"type\": \"Probe\", " + fields + " } ] } ] }";
}

struct HostileCase {
    const char* name;
    std::string scene;    ///< scenes/s.json
    int line;             ///< expected line of the first error (0: none)
    const char* message;  ///< part of the first error
};

class HostileScene : public SceneFileTest {};

TEST_F(HostileScene, EachFileIsOneContentErrorWithItsLine) {
    const HostileCase cases[] = {
        {"NumberPastTheDoubleRange", component("\"speed\": 1e400"), 2, "beyond the range of numbers"},
        {"NumberPastTheFloatRange", component("\"speed\": 1e39"), 2, "expects a number"},
        {"VectorPastTheFloatRange", component("\"point\": [0, -1e39, 0]"), 2, "expects [x, y, z]"},
        {"DuplicateKey", "{ \"objects\": [ { \"name\": \"A\",\n \"name\": \"B\" } ] }", 2, "duplicate key 'name'"},
        {"DuplicateKeyWrittenWithAnEscape", "{ \"objects\": [],\n \"obj\\u0065cts\": [] }", 2, "duplicate key 'objects'"},
        {"NestedPastTheLimit", component("\"numbers\": " + std::string(65, '[') + std::string(65, ']')), 2,
         "nested more than 64 deep"},
        {"PlacementThatOverflowsInTheWorld",
         "{ \"objects\": [ { \"name\": \"Big\", \"scale\": [3e38, 1, 1], \"children\": [ { \"name\": \"Far\", \"position\": [2, 0, 0] } ] } ] }",
         0, "object '/Big/Far': its placement in the world is beyond the range of numbers"},
        {"ObjectNameOverTheBound", "{ \"objects\": [ { \"name\": \"" + std::string(300, 'n') + "\" } ] }", 1,
         "an object's name is at most 256 characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        content.write("scenes/s.json", c.scene);
        auto errors = load("scenes/s.json");
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors[0].file, "scenes/s.json");
        EXPECT_EQ(errors[0].line, c.line) << errors[0].text();
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].text();
    }
}

// The scene list is read at start: a number past the range there used to end the process.
TEST_F(HostileScene, SceneListWithANumberPastTheRangeIsAnError) {
    content.write("scenes.json", "{ \"scenes\": [\"scenes/a.json\"],\n \"x\": -1e999 }");
    std::vector<SceneError> errors;
    EXPECT_TRUE(readSceneList(content.dir(), errors).empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].line, 2);
    EXPECT_NE(errors[0].message.find("beyond the range of numbers"), std::string::npos) << errors[0].text();
}

// A megabyte class name is unknown, quoted short, and gets no suggestion (an edit distance
// over it against every class would take minutes).
TEST_F(HostileScene, HugeNamesAreQuotedShortWithoutSuggestions) {
    const std::string name = "Probe" + std::string(1 << 20, 'x');
    content.write("scenes/s.json", "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"" + name +
                                       "\", \"" + name + "\": 1 } ] } ] }");
    auto errors = load("scenes/s.json");
    ASSERT_EQ(errors.size(), 1u) << joined(errors);
    EXPECT_NE(errors[0].message.find("unknown component 'Probexxx"), std::string::npos);
    EXPECT_NE(errors[0].message.find("(1048581 characters)"), std::string::npos);
    EXPECT_EQ(errors[0].message.find("did you mean"), std::string::npos);
    EXPECT_LT(errors[0].message.size(), 200u);
}

// Every error past the cap is counted, not listed; the count comes last for its file.
TEST_F(HostileScene, ErrorsPerFileAreCappedWithACount) {
    std::string objects;
    for (int i = 0; i < 3000; ++i) objects += std::string(i ? "," : "") + "\n{ \"name\": \"O\", \"bad\": 1 }";
    content.write("scenes/s.json", "{ \"objects\": [" + objects + "] }");
    auto errors = load("scenes/s.json");
    const std::size_t cap = 100;
    ASSERT_EQ(errors.size(), cap + 1);
    EXPECT_EQ(errors[0].line, 2);
    EXPECT_EQ(errors[cap - 1].line, static_cast<int>(cap) + 1);
    EXPECT_EQ(errors.back().message, "and " + std::to_string(3000 - cap) + " more errors");
}

// The level check reads the controllers and sounds the scenes name with the engine's readers.
TEST_F(HostileScene, CheckReadsTheControllersAndSoundsTheContentNames) {
    content.write("controllers/huge.json", R"({ "layers": [ { "states": [ { "name": "A", "speed": 1e400 } ] } ] })");
    content.write("controllers/far.json", R"({ "layers": [ { "states": [ { "name": "A", "speed": 1e39 } ] } ] })");
    content.write("controllers/good.json", R"({ "layers": [ { "states": [ { "name": "A" } ] } ] })");
    content.write("sounds/long.json", R"({ "synth": "chime", "notes": [440, 550, 660], "noteLength": 9 })");
    content.write("sounds/twice.json", R"({ "synth": "click", "notes": [440], "notes": [550] })");
    content.write("sounds/good.json", R"({ "synth": "click", "notes": [440], "duration": 0.05 })");
    content.write("scenes/s.json", R"({ "objects": [
      { "name": "A", "components": [ { "type": "Animator", "controller": "controllers/huge.json" } ] },
      { "name": "B", "components": [ { "type": "Animator", "controller": "controllers/far.json" } ] },
      { "name": "C", "components": [ { "type": "Animator", "controller": "controllers/good.json" } ] },
      { "name": "D", "components": [ { "type": "AudioSource", "clip": "sounds/long.json" } ] },
      { "name": "E", "components": [ { "type": "AudioSource", "clip": "sounds/twice.json" } ] },
      { "name": "F", "components": [ { "type": "AudioSource", "clip": "sounds/good.json" } ] } ] })");
    auto errors = checkContent(rt, content.dir(), {"scenes/s.json"});
    ASSERT_EQ(errors.size(), 4u) << joined(errors);
    const char* expected[] = {"controllers/huge.json", "beyond the range of numbers", "controllers/far.json",
                              "expected a finite number", "sounds/long.json", "at most 10 s",
                              "sounds/twice.json", "duplicate key 'notes'"};
    const int lines[] = {2, 3, 5, 6};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(errors[i].line, lines[i]);
        EXPECT_NE(errors[i].message.find(expected[2 * i]), std::string::npos) << errors[i].text();
        EXPECT_NE(errors[i].message.find(expected[2 * i + 1]), std::string::npos) << errors[i].text();
    }
}

}  // namespace
}  // namespace scenetest
