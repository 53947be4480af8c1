// A placement that would stop being a finite number (a body flung to infinity, a value that
// overflows under its parent's scale) is refused where placements are set: the object
// stays where it was and the log says so once for that object.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "tests/support/scratch_dir.h"

namespace {

TEST(NonFinitePlacement, IsRefusedOnceAndTheObjectStaysPut) {
    testsupport::ScratchDir scratch{"placement"};
    engine::Runtime rt{scratch.str()};
    rt.log().capture();
    engine::Scene& scene = rt.newScene();
    engine::Object& parent = scene.createObject("Parent");
    engine::Object& child = scene.createObject("Child", &parent);
    parent.setLocalScale({3e38f, 1, 1});
    child.setLocalPosition({0.5f, 2, 3});

    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    child.setWorldPosition({inf, 0, 0});      // the parent's inverse makes this NaN or infinite
    child.setLocalPosition({0, nan, 0});
    child.setLocalScale({1, inf, 1});
    child.setWorldRotation(glm::quat(nan, 0, 0, 0));
    EXPECT_EQ(child.localPosition(), glm::vec3(0.5f, 2, 3));
    EXPECT_EQ(child.localScale(), glm::vec3(1));
    EXPECT_EQ(child.localRotation(), glm::quat(1, 0, 0, 0));
    ASSERT_EQ(rt.log().captured().size(), 1u);
    EXPECT_NE(rt.log().captured()[0].text.find("Object 'Child'"), std::string::npos) << rt.log().captured()[0].text;

    parent.setLocalPosition({inf, 0, 0});
    EXPECT_EQ(parent.localPosition(), glm::vec3(0));
    EXPECT_EQ(rt.log().captured().size(), 2u);  // once per object

    child.setLocalPosition({1, 1, 1});  // finite values are taken as ever
    EXPECT_EQ(child.localPosition(), glm::vec3(1));
}

}  // namespace
