// Reading controller files: what a broken file reports, and what an Animator does with it.
#include "tests/anim/anim_fixture.h"

namespace animtest {
namespace {

// Feeds malformed controller text to engine::parseController and checks that each case yields no
// controller and an error containing an expected fragment. The fixture tests then go through an
// Animator: a path that fails to load must log one error and leave the Animator usable, and two
// Animators on one path must share the controller but keep their own parameter values. Table rows
// hold raw pointers, so strings built for them must outlive the loop that reads them.
struct BrokenCase {
    const char* what;
    const char* text;
    const char* expected;  // a part of the error
};

// A member without outer braces, complete enough that the clip cases built on it fail only for the
// fault placed in their head.
const char* kOneState = R"("layers": [ { "states": [ { "name": "A" } ] } ])";

// The pieces are simply joined, so a non-empty `head` must end with its own comma.
std::string withLayers(const std::string& head) { return "{" + head + kOneState + "}"; }

TEST(ControllerFile, BrokenFilesSayWhereAndWhat) {
    // Named locals, because the table keeps only their c_str() pointers; a temporary would be gone
    // before the loop reads it.
    const std::string typo = withLayers(R"("clips": { "c": { "lenght": 1 } },)");
    // The second key goes back from time 1 to 0.5, hence the expected path position/1/0: key 1,
    // element 0, which is its time.
    const std::string badKeys = withLayers(R"("clips": { "c": { "curves": [ { "path": "A", "position": [[1, [0,0,0]], [0.5, [0,0,0]]] } ] } },)");
    const std::string noLayers = R"({ "parameters": [] })";
    // Blends nested far deeper than any controller needs.
    std::string deep = R"("c")";
    // Each pass wraps the motion so far in one more 1D blend, leaving clip "c" under 40 of them.
    // The file built from it declares both "f" and "c", so that only the depth is wrong.
    for (int i = 0; i < 40; ++i)
        deep = R"({ "blend": "1d", "parameter": "f", "children": [ { "motion": )" + deep + R"(, "threshold": 0 } ] })";
    const std::string tooDeep = R"({ "parameters": [ { "name": "f", "type": "float" } ], "clips": { "c": {} },
        "layers": [ { "states": [ { "name": "A", "motion": )" + deep + " } ] } ] }";
    // Paths count from zero through the JSON: /clips/c/curves/0/position/0/1/1 is curve 0, key 0,
    // its value, component y. The two range cases differ on purpose: 1e39 fits a double but not a
    // float and is reported by path, while 1e400 fits neither and is reported by line.
    const BrokenCase cases[] = {
        {"syntax", "{\n  \"layers\": [\n  oops ]\n}", "line 3"},
        {"key past the float range",
         R"({ "clips": { "c": { "curves": [ { "position": [[0, [0, 1e39, 0]]] } ] } }, "layers": [ { "states": [ { "name": "A" } ] } ] })",
         "/clips/c/curves/0/position/0/1/1: expected a finite number"},
        {"number past every range", "{ \"layers\": [\n { \"weight\": 1e400 } ] }", "line 2: the number '1e400' is beyond"},
        {"duplicate key", R"({ "layers": [], "layers": [] })", "duplicate key 'layers'"},
        {"unknown key", typo.c_str(), "/clips/c/lenght: unknown key 'lenght'; did you mean 'length'?"},
        {"keys out of order", badKeys.c_str(), "/clips/c/curves/0/position/1/0: key times must not decrease"},
        {"no layers", noLayers.c_str(), "missing 'layers'"},
        {"unknown clip", R"({ "layers": [ { "states": [ { "name": "A", "motion": "walk" } ] } ] })", "/layers/0/states/0/motion: unknown clip 'walk'"},
        {"unknown state",
         R"({ "parameters": [ { "name": "go", "type": "bool" } ],
              "layers": [ { "states": [ { "name": "Idle", "transitions": [ { "to": "Idel", "conditions": ["go"] } ] } ] } ] })",
         "/layers/0/states/0/transitions/0/to: unknown state 'Idel'; did you mean 'Idle'?"},
        {"unknown parameter",
         R"({ "layers": [ { "states": [ { "name": "A", "transitions": [ { "to": "A", "conditions": ["open"] } ] } ] } ] })",
         "unknown parameter 'open'"},
        {"trigger tested false",
         R"({ "parameters": [ { "name": "t", "type": "trigger" } ],
              "layers": [ { "states": [ { "name": "A", "transitions": [ { "to": "A", "conditions": ["!t"] } ] } ] } ] })",
         "a trigger can only be tested for being set"},
        {"bool compared",
         R"({ "parameters": [ { "name": "b", "type": "bool" } ],
              "layers": [ { "states": [ { "name": "A", "transitions": [ { "to": "A", "conditions": ["b > 1"] } ] } ] } ] })",
         "'b' is not a float or int parameter"},
        {"blend by a bool",
         R"({ "parameters": [ { "name": "b", "type": "bool" } ], "clips": { "c": {} },
              "layers": [ { "states": [ { "name": "A", "motion": { "blend": "1d", "parameter": "b",
                 "children": [ { "motion": "c", "threshold": 0 } ] } } ] } ] })",
         "blend parameter 'b' is not a float"},
        {"thresholds", R"({ "parameters": [ { "name": "f", "type": "float" } ], "clips": { "c": {} },
              "layers": [ { "states": [ { "name": "A", "motion": { "blend": "1d", "parameter": "f",
                 "children": [ { "motion": "c", "threshold": 1 }, { "motion": "c", "threshold": 1 } ] } } ] } ] })",
         "thresholds must increase"},
        {"duplicate state", R"({ "layers": [ { "states": [ { "name": "A" }, { "name": "A" } ] } ] })", "state 'A' is declared twice"},
        {"int compared with a fraction",
         R"({ "parameters": [ { "name": "n", "type": "int" } ],
              "layers": [ { "states": [ { "name": "A", "transitions": [ { "to": "A", "conditions": ["n == 1.5"] } ] } ] } ] })",
         "'1.5' is not a whole number an int parameter can hold"},
        {"int compared beyond its range",
         R"({ "parameters": [ { "name": "n", "type": "int" } ],
              "layers": [ { "states": [ { "name": "A", "transitions": [ { "to": "A", "conditions": ["n == 1e10"] } ] } ] } ] })",
         "'1e10' is not a whole number an int parameter can hold"},
        {"int default beyond its range",
         R"({ "parameters": [ { "name": "n", "type": "int", "default": 9000000000 } ], "layers": [ { "states": [ { "name": "A" } ] } ] })",
         "a whole number an int parameter can hold"},
        {"blends nested too deep", tooDeep.c_str(), "nested more than"},
        {"transition with nothing", R"({ "layers": [ { "states": [ { "name": "A", "transitions": [ { "to": "A" } ] } ] } ] })",
         "a transition needs conditions or an exit time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh for each case, so a message left by an earlier one can't satisfy the search.
        std::string error;
        auto parsed = engine::parseController(c.text, error);
        EXPECT_EQ(parsed, nullptr);
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

class ControllerLoad : public AnimFixture {};

TEST_F(ControllerLoad, MissingOrBrokenFileLogsOneErrorAndLeavesTheAnimatorWithoutController) {
    // Well-formed JSON that fails on its content, next to a path with no file behind it.
    const std::string broken = writeController("broken", R"({ "layers": [ { "states": [ { "name": "A", "motion": "nope" } ] } ] })");
    struct Case {
        std::string path;
        std::string inError;
    } cases[] = {{"controllers/no-such-file.json", "no-such-file.json' not found"}, {broken, "unknown clip 'nope'"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Keeps the previous case's messages out of this one. Its object stays in the scene,
        // though, so a count of one in the second pass also means that the first failed load isn't
        // reported again on later frames.
        rt.log().clearCaptured();
        auto& o = make("Thing");
        auto& a = animated(o, c.path);
        run(0.1f);
        // Stops here on a mismatch, before back() could be called on an empty log.
        ASSERT_EQ(errors(), 1);
        EXPECT_NE(rt.log().captured().back().text.find(c.inError), std::string::npos) << rt.log().captured().back().text;
        // The message must name the file too. Without a slash rfind gives npos, and npos + 1 wraps
        // to 0, so the whole path would be used.
        EXPECT_NE(rt.log().captured().back().text.find(c.path.substr(c.path.rfind('/') + 1)), std::string::npos);
        EXPECT_FALSE(a.hasController());
        a.setBool("open", true);  // parameters are made on first set, as without a file
        EXPECT_TRUE(a.getBool("open"));
    }
}

TEST_F(ControllerLoad, ControllersAreSharedBetweenAnimatorsAndOnlyDeclaredParametersExist) {
    auto& a = animated(make("DoorA"), "controllers/door-open3.json");
    auto& b = animated(make("DoorB"), "controllers/door-open3.json");
    run(1.0f / 60.0f);
    std::string error;
    auto first = engine::loadController("controllers/door-open3.json", error);
    ASSERT_TRUE(first) << error;
    // Loading the path again while `first` is held must return the same controller.
    EXPECT_EQ(first, engine::loadController("controllers/door-open3.json", error));
    // Must hold before the writes below: without a controller, setting "open" would create it, and
    // the check for its absence would fail for the wrong reason.
    ASSERT_TRUE(a.hasController() && b.hasController());
    a.setBool("open", true);  // not a parameter of this controller
    a.setBool("open3", true);
    EXPECT_FALSE(a.hasParameter("open"));
    EXPECT_TRUE(a.getBool("open3"));
    // The controller is shared, the values are not: the write went through `a` alone.
    EXPECT_FALSE(b.getBool("open3"));
    // The write to the undeclared "open" is dropped without logging.
    EXPECT_EQ(errors(), 0);
}

}  // namespace
}  // namespace animtest
