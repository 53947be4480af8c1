#include <gtest/gtest.h>
#include "engine/core/runtime.h"
TEST(Smoke, Builds) { engine::Runtime rt("/tmp/x"); rt.newScene(); rt.frame(0.016f); }
