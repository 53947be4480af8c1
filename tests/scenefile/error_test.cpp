// Every kind of mistake a level designer makes gives one clear message that names the file,
// the place and the problem, and nothing crashes.
#include <gtest/gtest.h>

#include <map>

#include "tests/scenefile/test_content.h"

namespace scenetest {
namespace {

// Each row holds the files to write and the one error they must give. Rows are filled by position,
// so a new or moved field means changing the whole table.
struct ErrorCase {
    // It becomes the last part of the test's name, so it must be unique in the table and made of
    // letters and digits, as GoogleTest requires.
    const char* name;
    // Maps a content-relative path to its text. Most rows leave it empty; the prefab rows use it
    // for the files that their scene instances.
    std::map<std::string, std::string> files;  ///< besides scenes/s.json
    const char* scene;                         ///< scenes/s.json
    // Not always the scene: in PrefabCycle the scene names prefabs/a.json, but the error belongs
    // to prefabs/b.json, whose child closes the circle.
    const char* file;                          ///< file the error is reported in
    // JSON pointer to the faulty value, compared in full. It is empty when the document as a whole
    // is at fault, as in MalformedJson and NotAScene. For an unknown key it names the object
    // holding the key: "lable" gives /objects/0/components/0, without the key itself.
    const char* pointer;
    int line;
    // Searched for inside the message, so a row may leave out the ending. Suggestions such as "did
    // you mean 'Probe'?" are pinned only in the rows that spell them out.
    const char* message;                       ///< expected part of the message
};

// The scene text puts each value on its own line where the line matters.
const ErrorCase kCases[] = {
    {"MalformedJson", {}, "{ \"scene\": \"s\",\n  \"objects\": [ { \"name\": \"A\",, } ]\n}", "scenes/s.json", "", 2,
     "malformed JSON: syntax error while parsing object key"},
    {"UnknownComponent", {},
     "{ \"objects\": [ { \"name\": \"A\",\n \"components\": [\n { \"type\": \"Prboe\" } ] } ] }", "scenes/s.json",
     "/objects/0/components/0", 3, "unknown component 'Prboe' (did you mean 'Probe'?)"},
    {"UnknownField", {},
     "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"Probe\",\n \"lable\": \"x\" } ] } ] }",
     "scenes/s.json", "/objects/0/components/0", 2, "unknown field 'lable' on 'Probe' (did you mean 'label'?)"},
    {"PrivateFieldIsNotSettable", {},
     "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"Probe\", \"hidden\": \"x\" } ] } ] }",
     "scenes/s.json", "/objects/0/components/0", 1, "unknown field 'hidden' on 'Probe'"},
    {"WrongType", {},
     "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"Probe\",\n\n \"count\": \"three\" } ] } ] }",
     "scenes/s.json", "/objects/0/components/0/count", 3,
     "field 'count' on 'Probe' expects a whole number, got the string \"three\""},
    {"WrongListElement", {},
     "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"Probe\", \"numbers\": [1, 2.5] } ] } ] }",
     "scenes/s.json", "/objects/0/components/0/numbers/1", 1, "field 'numbers' on 'Probe' element 1 expects a whole number"},
    {"EnumOutOfRange", {},
     "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"Probe\", \"size\": 300 } ] } ] }",
     "scenes/s.json", "/objects/0/components/0/size", 1, "expects a whole number from -128 to 255, got 300"},
    {"BadColour", {},
     "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"Lamp\", \"tint\": \"#12345\" } ] } ] }",
     "scenes/s.json", "/objects/0/components/0/tint", 1, "field 'tint' on 'Lamp' expects a colour"},
    {"DanglingReference", {},
     "{ \"objects\": [ { \"name\": \"Cart\" }, { \"name\": \"A\", \"components\": [ { \"type\": \"Probe\",\n \"target\": \"/Cartt/Seat\" } ] } ] }",
     "scenes/s.json", "/objects/1/components/0/target", 2,
     "field 'target' on 'Probe': no object 'Cartt' under the scene's top level (did you mean 'Cart'?)"},
    {"DanglingChild", {},
     "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"Probe\", \"targets\": [\"./Eye\"] } ] } ] }",
     "scenes/s.json", "/objects/0/components/0/targets/0", 1, "no object 'Eye' under '/A'"},
    {"ReferenceAboveTheTop", {},
     "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"Probe\", \"target\": \"../..\" } ] } ] }",
     "scenes/s.json", "/objects/0/components/0/target", 1, "goes above the scene's top level"},
    {"EmptyObjectReference", {},
     "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"Probe\",\n \"target\": \"\" } ] } ] }",
     "scenes/s.json", "/objects/0/components/0/target", 2, "field 'target' on 'Probe' expects an object path or null, got"},
    {"EmptyComponentReference", {},
     "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"Probe\", \"mover\": \"\" } ] } ] }",
     "scenes/s.json", "/objects/0/components/0/mover", 1, "expects a component path"},
    {"ObjectReferenceWithType", {},
     "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"Probe\", \"target\": \".#Mover\" } ] } ] }",
     "scenes/s.json", "/objects/0/components/0/target", 1, "an object reference is a path without '#Mover'"},
    {"ComponentMissingOnTarget", {},
     "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"Probe\", \"mover\": \".#FastMover\" } ] } ] }",
     "scenes/s.json", "/objects/0/components/0/mover", 1, "'/A' has no 'FastMover'"},
    {"NoComponentFitsTheField", {},
     "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"Probe\", \"mover\": \"B\" } ] }, { \"name\": \"B\" } ] }",
     "scenes/s.json", "/objects/0/components/0/mover", 1, "no component on '/B' fits this field"},
    {"NamedComponentOfTheWrongClass", {},
     "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"Lamp\" }, { \"type\": \"Probe\", \"mover\": \".#Lamp\" } ] } ] }",
     "scenes/s.json", "/objects/0/components/1/mover", 1, "a 'Lamp' on '/A' does not fit this field"},
    {"PrefabCycle",
     {{"prefabs/a.json", R"({ "prefab": { "name": "A", "children": [ { "prefab": "prefabs/b.json" } ] } })"},
      {"prefabs/b.json", "{ \"prefab\": { \"name\": \"B\",\n \"children\": [ { \"prefab\": \"prefabs/a.json\" } ] } }"}},
     "{ \"objects\": [ { \"prefab\": \"prefabs/a.json\" } ] }", "prefabs/b.json", "/prefab/children/0/prefab", 2,
     "prefab cycle: prefabs/a.json -> prefabs/b.json -> prefabs/a.json"},
    {"PrefabContainsItself",
     {{"prefabs/a.json", R"({ "prefab": { "name": "A", "children": [ { "prefab": "prefabs/./a.json" } ] } })"}},
     "{ \"objects\": [ { \"prefab\": \"prefabs/a.json\" } ] }", "prefabs/a.json", "/prefab/children/0/prefab", 1,
     "prefab cycle: prefabs/a.json -> prefabs/a.json"},
    {"MissingPrefab", {}, "{ \"objects\": [\n { \"prefab\": \"prefabs/none.json\" } ] }", "scenes/s.json",
     "/objects/0/prefab", 2, "cannot read prefab 'prefabs/none.json': no such file"},
    {"MalformedPrefab", {{"prefabs/a.json", "{ \"prefab\": {\n \"name\": } }"}},
     "{ \"objects\": [ { \"prefab\": \"prefabs/a.json\" } ] }", "prefabs/a.json", "", 2, "malformed JSON"},
    {"MissingAssetFile", {},
     "{ \"objects\": [ { \"name\": \"A\", \"components\": [ { \"type\": \"AudioSource\", \"clip\": \"sounds/none.json\" } ] } ] }",
     "scenes/s.json", "/objects/0/components/0/clip", 1, "missing file 'sounds/none.json' for field 'clip' on 'AudioSource'"},
    {"UnknownObjectKey", {}, "{ \"objects\": [ { \"name\": \"A\",\n \"positon\": [0, 0, 0] } ] }", "scenes/s.json",
     "/objects/0", 2, "unknown key 'positon' on an object (did you mean 'position'?)"},
    {"MissingName", {}, "{ \"objects\": [ { \"tag\": \"x\" } ] }", "scenes/s.json", "/objects/0", 1,
     "an object needs a \"name\""},
    {"BadPlacement", {}, "{ \"objects\": [ { \"name\": \"A\", \"scale\": [1, 1] } ] }", "scenes/s.json",
     "/objects/0/scale", 1, "\"scale\" is [x, y, z], got an array of 2 values"},
    {"SetOnAMissingComponent", {{"prefabs/a.json", R"({ "prefab": { "name": "A", "children": [ { "name": "Lid" } ] } })"}},
     "{ \"objects\": [ { \"prefab\": \"prefabs/a.json\", \"set\": { \"Lid#Mover\": { \"speed\": 1 } } } ] }",
     "scenes/s.json", "/objects/0/set", 1, "'Lid#Mover': '/A/Lid' has no 'Mover'"},
    {"SetOutsideThePrefab", {{"prefabs/a.json", R"({ "prefab": { "name": "A" } })"}},
     "{ \"objects\": [ { \"name\": \"B\", \"components\": [ { \"type\": \"Mover\" } ] }, { \"prefab\": \"prefabs/a.json\", \"set\": { \"../B#Mover\": { \"speed\": 1 } } } ] }",
     "scenes/s.json", "/objects/1/set", 1, "the path leaves the prefab"},
    {"PlaceUnknownKey", {{"prefabs/a.json", R"({ "prefab": { "name": "A", "children": [ { "name": "Lid" } ] } })"}},
     "{ \"objects\": [ { \"prefab\": \"prefabs/a.json\", \"place\": { \"Lid\": { \"tag\": \"x\" } } } ] }",
     "scenes/s.json", "/objects/0/place/Lid", 1, "unknown key 'tag' in a placement"},
    {"NotAScene", {}, "[1, 2, 3]", "scenes/s.json", "", 1, "a scene file holds"},
};

// Joins the fixture, with its content folder and load(), to the table rows, so one test body
// serves them all and each row runs on a fresh fixture.
class ErrorTest : public SceneFileTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ErrorTest, NamesTheFileThePlaceAndTheProblem) {
    const ErrorCase& c = GetParam();
    // The extra files go first because loading the scene follows its prefab paths; all of them
    // must be on disk before load() runs.
    for (auto& [path, text] : c.files) content.write(path, text);
    content.write("scenes/s.json", c.scene);
    auto errors = load("scenes/s.json");
    // Exactly one error is wanted: a mistake must not drag follow-up errors behind it. In
    // DanglingReference, for example, the bad path gives one message although the rest of the
    // scene is sound. The assertion also guards the errors[0] below.
    ASSERT_EQ(errors.size(), 1u) << joined(errors);
    // Refers into the errors vector, which must stay unchanged while the reference is in use.
    const SceneError& e = errors[0];
    // The remaining checks do not stop the test, so a wrong row shows all its differences in one
    // run, each with the full text of the error.
    EXPECT_EQ(e.file, c.file) << e.text();
    EXPECT_EQ(e.pointer, c.pointer) << e.text();
    EXPECT_EQ(e.line, c.line) << e.text();
    EXPECT_NE(e.message.find(c.message), std::string::npos) << e.text();
}

// Registers one test per row, named after it, as in
// Cases/ErrorTest.NamesTheFileThePlaceAndTheProblem/PrefabCycle. Without the naming function the
// rows would show up as bare numbers, which shift when a row is inserted.
INSTANTIATE_TEST_SUITE_P(Cases, ErrorTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ErrorCase>& i) { return std::string(i.param.name); });

TEST_F(SceneFileTest, ErrorTextLeadsWithFileLineAndPointer) {
    content.write("scenes/level03.json",
                  "{ \"objects\": [\n { \"name\": \"A\", \"components\": [ { \"type\": \"Probe\",\n \"tagret\": \"/A\" } ] } ] }");
    auto errors = load("scenes/level03.json");
    ASSERT_EQ(errors.size(), 1u);
    // The whole text is compared here, unlike in the table, so this test fixes the layout: file,
    // colon, line, space, pointer, colon, message. The scene errors passed on by the runtime carry
    // the same form.
    EXPECT_EQ(errors[0].text(),
              "scenes/level03.json:3 /objects/0/components/0: unknown field 'tagret' on 'Probe' (did you mean 'target'?)");
}

TEST_F(SceneFileTest, EveryErrorOfAFileIsReportedInLineOrder) {
    // The misspelt "sped" sits in the prefab, which the scene below instances twice, so an error
    // reported per instance would raise the count to five.
    content.write("prefabs/p.json", R"({ "prefab": { "name": "P", "components": [ { "type": "Mover", "sped": 1 } ] } })");
    content.write("scenes/s.json", R"({
  "objects": [
    { "name": "A", "components": [ { "type": "Mover", "speed": "fast" } ] },
    { "prefab": "prefabs/p.json" },
    { "prefab": "prefabs/p.json", "name": "P2" },
    { "name": "B", "components": [ { "type": "Probe", "target": "/Nowhere" }, { "type": "Nothing" } ] }
  ]
})");
    auto errors = load("scenes/s.json");
    // One error comes from A's speed, two from B (a target that does not exist and an unknown
    // component) and one from the prefab. A bad value on one object therefore does not stop the
    // others from being read, nor their references from being checked.
    ASSERT_EQ(errors.size(), 4u) << joined(errors);
    EXPECT_EQ(errors[0].line, 3);
    EXPECT_EQ(errors[1].line, 6);
    EXPECT_EQ(errors[2].line, 6);
    // The prefab's own problem is reported once, though it is instanced twice.
    EXPECT_EQ(errors[3].file, "prefabs/p.json");
    EXPECT_EQ(scene->objects().size(), 0u) << "a scene with errors makes no objects";
}

TEST_F(SceneFileTest, PathsMayNotLeaveTheContentFolder) {
    // Two steps up from the content folder lead outside it, whichever folder the path starts from:
    // the scene's own or the content root.
    content.write("scenes/s.json", R"({ "objects": [ { "prefab": "../../etc/passwd" } ] })");
    auto errors = load("scenes/s.json");
    ASSERT_EQ(errors.size(), 1u);
    // Checking the wording matters: a "no such file" error would also fail the load, but would
    // mean that the path had been looked up outside the folder rather than refused.
    EXPECT_NE(errors[0].message.find("stay inside it"), std::string::npos) << errors[0].text();
}

}  // namespace
}  // namespace scenetest
