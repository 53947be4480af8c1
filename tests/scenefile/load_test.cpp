// A scene with nested prefabs, overrides and references in every direction loads with every
// value where the files put it; the runtime loads scenes from the scene list.
#include <gtest/gtest.h>

#include "tests/scenefile/test_content.h"

namespace scenetest {
namespace {

// Speed 5 is the value that Front keeps, while the cart prefab sets Back to 6; the two wheels tell
// a nested override from a shared value.
const char* kWheel = R"({ "prefab": { "name": "Wheel", "components": [ { "type": "Mover", "speed": 5 } ] } })";

// Its paths have no leading slash, so they start at the root of whichever instance is being built.
// "Body/Seat" means Cart1/Body/Seat in one cart and Cart2/Body/Seat in the other.
const char* kCart = R"({
  "prefab": {
    "name": "Cart", "tag": "cart",
    "components": [
      { "type": "Probe", "label": "cart", "target": "Body/Seat", "mover": "Front", "movers": ["Front", "Back#Mover"] }
    ],
    "children": [
      { "name": "Body", "position": [0, 1, 0], "children": [ { "name": "Seat" } ] },
      { "prefab": "prefabs/wheel.json", "name": "Front", "position": [1, 0, 0] },
      { "prefab": "prefabs/wheel.json", "name": "Back", "position": [-1, 0, 0], "set": { ".#Mover": { "speed": 6 } } }
    ]
  }
})";

// The first object refers to Cart1 and Cart2, which come later in the file, so references can be
// settled only once the later objects exist. A bare path such as "Cart2" starts at the scene's top
// level, "./Eye" at the owner, and "/Cart2" at the top from anywhere.
const char* kRound = R"({
  "scene": "Round trip",
  "objects": [
    {
      "name": "Probe", "tag": "probe", "layer": 3, "active": false,
      "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
      "components": [
        { "type": "Probe", "flag": true, "count": -7, "speed": 0.25, "label": "hello",
          "offset": [1, 2], "point": [3, 4.5, 5], "tint": "#10203040", "size": 2,
          "target": "./Eye", "mover": "/Cart2#FastMover", "numbers": [1, 2, 3],
          "targets": ["/Cart1/Body/Seat", ".", null, "Cart2"], "movers": ["/Cart2"] },
        { "type": "Probe" },
        { "type": "Lamp", "tint": [9, 8, 7, 6] }
      ],
      "children": [ { "name": "Eye" } ]
    },
    {
      "prefab": "prefabs/cart.json", "name": "Cart1", "position": [5, 0, 0],
      "set": { ".#Probe": { "label": "first", "target": "/Probe" } },
      "place": { "Body": { "position": [0, 2, 0], "active": false } }
    },
    {
      "prefab": "prefabs/cart.json", "name": "Cart2", "tag": "other",
      "components": [ { "type": "FastMover", "turbo": true } ],
      "children": [ { "name": "Flag", "components": [ { "type": "Probe", "target": "..", "mover": "Front" } ] } ]
    }
  ]
})";

class LoadTest : public SceneFileTest {
protected:
    // Writes the whole chain, since the scene needs the cart and the cart needs the wheel. Nothing
    // is loaded yet, so tests can load through load() or through the runtime.
    void SetUp() override {
        content.write("prefabs/wheel.json", kWheel);
        content.write("prefabs/cart.json", kCart);
        content.write("scenes/round.json", kRound);
    }
    // Finds the object by path, collects its components of type T and picks one, counting from 0;
    // nth must not be negative. A missing object or too few components gives null, so a test
    // should check the result before reading through it.
    template <class T>
    T* comp(const std::string& path, int nth = 0) const {
        Object* o = find(path);
        if (!o) return nullptr;
        std::vector<T*> all;
        o->findAll(all);
        return nth < static_cast<int>(all.size()) ? all[static_cast<std::size_t>(nth)] : nullptr;
    }
};

TEST_F(LoadTest, EveryValueLandsWhereTheFilesPutIt) {
    auto errors = load("scenes/round.json");
    ASSERT_TRUE(errors.empty()) << joined(errors);

    Object* probe = find("Probe");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->tag(), "probe");
    EXPECT_EQ(probe->layer(), 3);
    EXPECT_FALSE(probe->activeSelf());
    EXPECT_EQ(probe->localPosition(), glm::vec3(1, 2, 3));
    // The dot product of two unit quaternions is 1 when they describe the same rotation with the
    // same sign. A tolerance is used because the angles pass through trigonometry, unlike the
    // position and scale, which are compared exactly.
    EXPECT_NEAR(glm::dot(probe->localRotation(), eulerDegrees({0, 90, 0})), 1.0f, 1e-5f);
    EXPECT_EQ(probe->localScale(), glm::vec3(2, 2, 2));
    ASSERT_EQ(probe->components().size(), 3u);

    Probe* p = comp<Probe>("Probe");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, -7);
    EXPECT_FLOAT_EQ(p->speed, 0.25f);
    EXPECT_EQ(p->label, "hello");
    EXPECT_EQ(p->offset, glm::vec2(1, 2));
    EXPECT_EQ(p->point, glm::vec3(3, 4.5f, 5));
    // The string form gives two hex digits to each channel, the last pair being alpha: "#10203040"
    // becomes 0x10, 0x20, 0x30, 0x40. The Lamp further down covers the array form.
    EXPECT_EQ(p->tint, (Color32{0x10, 0x20, 0x30, 0x40}));
    EXPECT_EQ(p->size, Size::Large);
    // The file gives the enum as the number 2. Writing it with a wider type than the enum has
    // would overwrite the neighbouring guard.
    EXPECT_EQ(p->guard, 0xAB) << "the enum write spilled into the next member";
    EXPECT_EQ(p->hidden, "private");
    EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p->target.get(), find("Probe/Eye"));

    // References across prefab boundaries, to the owner itself, null, and relative to the scene.
    ASSERT_EQ(p->targets.size(), 4u);
    EXPECT_EQ(p->targets[0].get(), find("Cart1/Body/Seat"));
    EXPECT_EQ(p->targets[1].get(), probe);
    // A null in the list keeps its slot as an empty reference; dropping it would shift Cart2 from
    // index 3 to 2.
    EXPECT_EQ(p->targets[2].get(), nullptr);
    EXPECT_EQ(p->targets[3].get(), find("Cart2"));
    // "#FastMover" picks that class; a bare path takes the first component that fits (the subclass).
    FastMover* fast = comp<FastMover>("Cart2");
    ASSERT_NE(fast, nullptr);
    EXPECT_TRUE(fast->turbo);
    EXPECT_EQ(p->mover.get(), fast);
    ASSERT_EQ(p->movers.size(), 1u);
    EXPECT_EQ(p->movers[0].get(), fast);

    // The second Probe on the same object sets no fields. Its default values show that those of
    // the first did not leak into it.
    Probe* plain = comp<Probe>("Probe", 1);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->count, 3);
    EXPECT_EQ(plain->label, "default");
    EXPECT_EQ(comp<Lamp>("Probe")->tint, (Color32{9, 8, 7, 6}));
}

TEST_F(LoadTest, PrefabInstancesTakeTheirOverrides) {
    auto errors = load("scenes/round.json");
    ASSERT_TRUE(errors.empty()) << joined(errors);

    // Cart1: "set" replaces the label and retargets to the scene; "place" moves and hides Body.
    Object* cart1 = find("Cart1");
    ASSERT_NE(cart1, nullptr);
    // The instance gives no tag, so the prefab's own stays; Cart2 gives one and replaces it.
    EXPECT_EQ(cart1->tag(), "cart");
    EXPECT_EQ(cart1->localPosition(), glm::vec3(5, 0, 0));
    Probe* p1 = comp<Probe>("Cart1");
    EXPECT_EQ(p1->label, "first");
    EXPECT_EQ(p1->target.get(), find("Probe"));
    // "set" named label and target only, so the mover written in the prefab must survive:
    // overrides work field by field, not by replacing the component.
    EXPECT_EQ(p1->mover.get(), comp<Mover>("Cart1/Front"));
    // The prefab puts Body at height 1 and "place" at 2. The result is 2, not 3, so a placement
    // replaces the value instead of adding to it.
    EXPECT_EQ(find("Cart1/Body")->localPosition(), glm::vec3(0, 2, 0));
    EXPECT_FALSE(find("Cart1/Body")->activeSelf());
    EXPECT_FLOAT_EQ(comp<Mover>("Cart1/Front")->speed, 5.0f);
    EXPECT_FLOAT_EQ(comp<Mover>("Cart1/Back")->speed, 6.0f);
    ASSERT_EQ(p1->movers.size(), 2u);
    EXPECT_EQ(p1->movers[1].get(), comp<Mover>("Cart1/Back"));

    // Cart2: the prefab's own relative references resolve inside this instance, not Cart1.
    Object* cart2 = find("Cart2");
    EXPECT_EQ(cart2->tag(), "other");
    Probe* p2 = comp<Probe>("Cart2");
    EXPECT_EQ(p2->label, "cart");
    EXPECT_EQ(p2->target.get(), find("Cart2/Body/Seat"));
    EXPECT_TRUE(find("Cart2/Body")->activeSelf());
    // Added components come after the prefab's own; added children resolve from the instance root.
    EXPECT_EQ(cart2->components()[0].get(), p2);
    EXPECT_EQ(cart2->components()[1].get(), comp<FastMover>("Cart2"));
    Probe* flag = comp<Probe>("Cart2/Flag");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->target.get(), cart2);
    // Flag has no child called Front, and neither has the scene's top level. The bare path works
    // because it starts at Cart2, the instance Flag was added to.
    EXPECT_EQ(flag->mover.get(), comp<Mover>("Cart2/Front"));
}

TEST_F(LoadTest, TheRuntimeLoadsScenesByBuildIndexFromTheList) {
    // A scene's build index is its position in this list: the empty scene is 0 and the round trip
    // is 1.
    content.write("scenes.json", R"({ "scenes": ["scenes/empty.json", "scenes/round.json"] })");
    content.write("scenes/empty.json", R"({ "scene": "Empty", "objects": [] })");
    auto source = makeSceneSource(rt, content.dir());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->sceneCount(), 2);
    // The name comes from the "scene" key inside the file, not from its path.
    EXPECT_EQ(source->sceneName(1), "Round trip");
    rt.setSceneSource(source);

    std::string error;
    ASSERT_TRUE(rt.loadSceneNow(0, error)) << error;
    EXPECT_EQ(rt.scene()->name(), "Empty");

    auto op = rt.beginSceneLoad(1);
    // The load finishes while the runtime runs, so the test drives it until the operation reports
    // done. The limit keeps a stuck load from hanging the test.
    ASSERT_TRUE(rt.runUntil([&] { return op->done; }, 10));
    EXPECT_FALSE(op->failed) << op->error;
    EXPECT_EQ(rt.scene()->buildIndex(), 1);
    EXPECT_NE(rt.scene()->findPath("Cart2/Flag"), nullptr);

    EXPECT_FALSE(rt.loadSceneNow(7, error));
    EXPECT_NE(error.find("no scene with build index 7"), std::string::npos) << error;
}

TEST_F(LoadTest, ABrokenSceneDoesNotReplaceTheCurrentOne) {
    content.write("scenes/broken.json", R"({ "scene": "Broken", "objects": [ { "name": "A", "components": [ { "type": "Nope" } ] } ] })");
    // The scene list is passed in directly, so no scenes.json is needed. The good scene gets index
    // 0 and the broken one index 1.
    rt.setSceneSource(makeSceneSource(rt, content.dir(), {"scenes/round.json", "scenes/broken.json"}));
    std::string error;
    ASSERT_TRUE(rt.loadSceneNow(0, error)) << error;
    auto op = rt.beginSceneLoad(1);
    // A failed load also ends as done, so waiting on done covers both outcomes and failed tells
    // them apart.
    ASSERT_TRUE(rt.runUntil([&] { return op->done; }, 10));
    EXPECT_TRUE(op->failed);
    EXPECT_NE(op->error.find("scenes/broken.json:1 /objects/0/components/0: unknown component 'Nope'"), std::string::npos)
        << op->error;
    // Still index 0: the scene loaded first stays current when its successor fails.
    EXPECT_EQ(rt.scene()->buildIndex(), 0);
}

TEST_F(LoadTest, AMissingSceneListGivesASourceThatSaysWhy) {
    // No scenes.json exists in this test. The source is still created, with no scenes in it, and
    // gives the reason when asked to prepare one, so a caller needs no null check to learn what
    // went wrong.
    auto source = makeSceneSource(rt, content.dir());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->sceneCount(), 0);
    std::string error;
    EXPECT_EQ(source->prepare(0, error), nullptr);
    EXPECT_NE(error.find("scenes.json: cannot read scene list 'scenes.json': no such file"), std::string::npos) << error;
}

}  // namespace
}  // namespace scenetest
