// The after-write hook (the web build flushes the browser's storage there): it hears every
// save that reached the file, once, and never one that failed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/storage.h"
#include "tests/support/scratch_dir.h"

namespace {

std::vector<std::string> heard;

struct HookedStorage : ::testing::Test {
    void SetUp() override {
        heard.clear();
        engine::Storage::setAfterWrite([](const std::string& path) { heard.push_back(path); });
    }
    void TearDown() override { engine::Storage::setAfterWrite(nullptr); }
};

TEST_F(HookedStorage, HearsEachSaveThatSucceededOnly) {
    testsupport::ScratchDir scratch{"after-write"};
    engine::Storage s(scratch.str());
    engine::Bytes bytes{1, 2, 3};
    std::string path = s.dataPath() + "/save.bin";
    ASSERT_TRUE(s.writeAtomic(path, bytes));
    ASSERT_TRUE(s.writeAtomic(path, bytes));
    EXPECT_FALSE(s.writeAtomic("/proc/shapes-cannot-write/x", bytes));
    EXPECT_EQ(heard, (std::vector<std::string>{path, path}));
}

}  // namespace
