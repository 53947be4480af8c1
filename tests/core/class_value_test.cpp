/*
 * Checks that values belonging to a class keep their contents when the scene is replaced and
 * return to their initial values on an explicit reset. They are static, so no component is ever
 * created here.
 */
#include <gtest/gtest.h>

#include "engine/core/class_value.h"
#include "engine/core/runtime.h"

namespace {

struct doorcue : engine::Component {
    static inline engine::ClassValue<bool> yes1{false, "doorcue", "yes1"};
};
struct carrier : engine::Component {
    static inline engine::ClassValue<bool> canHold{true, "carrier", "canHold"};
    static inline engine::ClassValue<int> count{3, "carrier", "count"};
};

TEST(ClassValues, SurviveSceneLoadsAndAreRestoredByTheReset) {
    engine::Runtime rt("/tmp/shapes-core-test");
    rt.newScene("one");
    doorcue::yes1 = true;
    carrier::canHold = false;
    carrier::count -= 5;
    rt.newScene("two");
    EXPECT_TRUE(doorcue::yes1);
    EXPECT_FALSE(carrier::canHold);
    EXPECT_EQ(carrier::count, -2);

    engine::resetClassValues();
    EXPECT_FALSE(doorcue::yes1);
    EXPECT_TRUE(carrier::canHold);
    EXPECT_EQ(carrier::count, 3);
    // The three values declared above are the minimum, not an exact count.
    EXPECT_GE(engine::classValueCount(), 3u);
}

}  // namespace
