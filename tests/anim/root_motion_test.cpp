// Root motion: delivered once per animation step to a component that takes it, otherwise
// applied by the Animator when its switch is on; never both.
#include <vector>

#include "engine/core/math.h"
#include "tests/anim/anim_fixture.h"

namespace animtest {
namespace {

using engine::Animator;

// Plays a one-second walk loop and checks where its root displacement ends up. A Receiver sums the
// deltaPosition of the Animator on its own object; without one, the displacement moves the object
// only when applyRootMotion is set. Receivers can also push their ids to a shared list, which
// shows the order in which Animators step.
struct Receiver : engine::Component {
    std::vector<int>* order = nullptr;
    int id = 0;
    int calls = 0;
    glm::vec3 total{0.0f};
    void onRootMotion() override {
        ++calls;
        // find's result is used unchecked, so the object must also carry an Animator.
        total += object().find<Animator>()->deltaPosition();
        if (order) order->push_back(id);
    }
};

// Two units along local +z per cycle: 2.5 s gives 5 units, across two loop wraps.
const char* kWalk = R"({
  "clips": { "walk": { "length": 1, "loop": true, "root": [[0, [0, 0, 0]], [1, [0, 0, 2]]] } },
  "layers": [ { "states": [ { "name": "Walk", "motion": "walk" } ] } ] })";

class RootMotion : public AnimFixture {};

TEST_F(RootMotion, GoesToTheReceiverOrMovesTheObjectNeverBoth) {
    const std::string path = writeController("walk", kWalk);
    const struct {
        const char* what;
        bool receiver;
        bool apply;
        float speed;
        float moved;     // world units along +x after 2.5 s (the object faces +x)
        float received;  // summed by the receiver
    } cases[] = {
        {"receiver, switch on", true, true, 1.0f, 0.0f, 5.0f},
        {"receiver, switch off", true, false, 1.0f, 0.0f, 5.0f},
        {"no receiver, switch on", false, true, 1.0f, 5.0f, 0.0f},
        {"no receiver, switch off", false, false, 1.0f, 0.0f, 0.0f},
        {"no receiver, double speed", false, true, 2.0f, 10.0f, 0.0f},
    };
    const float dt = 1.0f / 50.0f;
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& o = make("Walker");
        o.setLocalPosition({1, 0, 1});
        // A 90 degree yaw turns local +z into world +x; a delta left in local space would show up
        // in z.
        o.setLocalRotation(engine::eulerDegrees({0, 90, 0}));
        Receiver* r = c.receiver ? &o.add<Receiver>() : nullptr;
        Animator& a = animated(o, path);
        a.applyRootMotion = c.apply;
        a.speed = c.speed;
        run(2.5f, dt);
        EXPECT_NEAR(o.worldPosition().x - 1.0f, c.moved, 1e-3f);
        EXPECT_NEAR(o.worldPosition().z, 1.0f, 1e-4f);
        EXPECT_EQ(a.rootMotionSteps(), 125);  // one per frame
        // The last step's delta alone, present even if nobody uses it: at double speed 2 * 2 *
        // 0.02 = 0.08.
        EXPECT_NEAR(a.deltaPosition().x, 2.0f * c.speed * dt, 1e-5f);
        if (r) {
            EXPECT_EQ(r->calls, 125);
            EXPECT_NEAR(r->total.x, c.received, 1e-3f);
        }
        scene->destroy(o);
        rt.frame(0.0f);
    }
}

TEST_F(RootMotion, AnimatorsStepInCreationOrderAfterBeingSwitchedOffAndOn) {
    const std::string path = writeController("walk", kWalk);
    std::vector<int> order;
    std::vector<Animator*> animators;
    for (int i = 0; i < 3; ++i) {
        auto& o = make("W" + std::to_string(i));
        auto& r = o.add<Receiver>();
        r.order = &order;
        r.id = i;
        animators.push_back(&animated(o, path));
    }
    run(1.0f / 60.0f);
    animators[0]->object().setActive(false);
    run(1.0f / 60.0f);
    // Re-enabling must restore the first place; appending would give 1, 2, 0.
    animators[0]->object().setActive(true);
    // Drops the ids of the first two frames.
    order.clear();
    run(1.0f / 60.0f);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
}

}  // namespace
}  // namespace animtest
