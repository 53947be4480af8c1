#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/core/storage.h"
#include "tests/support/scratch_dir.h"

namespace {

TEST(Storage, WriteReadExists) {
    testsupport::ScratchDir scratch{"storage"};
    engine::Storage s(scratch.str());
    std::string path = s.dataPath() + "/a/b.bin";
    EXPECT_FALSE(s.exists(path));
    EXPECT_FALSE(s.read(path));
    engine::Bytes bytes{1, 2, 3};
    ASSERT_TRUE(s.writeAtomic(path, bytes));
    EXPECT_TRUE(s.exists(path));
    EXPECT_EQ(*s.read(path), bytes);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(Storage, UnwritableFolderIsReportedNotFatal) {
    engine::Storage s("/proc/shapes-cannot-write");
    std::string error;
    engine::Bytes bytes{1};
    EXPECT_FALSE(s.writeAtomic("/proc/shapes-cannot-write/x", bytes, &error));
    EXPECT_FALSE(error.empty());
}

// A child process rewrites the file in a loop, alternating two contents of different
// lengths; the parent kills it at random moments. The file must always be one of the two.
TEST(Storage, KilledWriterNeverLeavesAShortFile) {
    testsupport::ScratchDir scratch{"kill"};
    engine::Storage s(scratch.str());
    const std::string path = s.dataPath() + "/save.bin";
    const engine::Bytes a(395, 0xAA), b(4000, 0xBB);
    ASSERT_TRUE(s.writeAtomic(path, a));

    std::mt19937 rng(12345);
    for (int round = 0; round < 40; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) s.writeAtomic(path, (i & 1) ? a : b);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200 + rng() % 3000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        auto got = s.read(path);
        ASSERT_TRUE(got) << "round " << round;
        EXPECT_TRUE(*got == a || *got == b) << "round " << round << ": " << got->size() << " bytes";
    }
}

}  // namespace
