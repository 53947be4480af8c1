#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <chrono>
#include <filesystem>
#include <optional>
#include <random>
#include <thread>

#include <sys/stat.h>

#include <fstream>

#include "engine/core/runtime.h"
#include "engine/core/storage.h"
#include "tests/support/scratch_dir.h"

namespace {

// Sets an environment variable for the rest of a scope and puts the old value back.
struct ScopedEnv {
    std::string name;
    std::optional<std::string> old;
    ScopedEnv(std::string n, const char* value) : name(std::move(n)) {
        if (const char* v = std::getenv(name.c_str())) old = v;
        if (value) ::setenv(name.c_str(), value, 1);
        else ::unsetenv(name.c_str());
    }
    ~ScopedEnv() {
        if (old) ::setenv(name.c_str(), old->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
};

TEST(Storage, DefaultDataDirIgnoresARelativeXdgDataHome) {
    ScopedEnv own("SHAPES_DATA_DIR", nullptr);
    ScopedEnv home("HOME", "/home/player");
    struct Case {
        const char* xdg;
        const char* expected;
    } cases[] = {
        {"/data/xdg", "/data/xdg/shape-carrier"},
        {"relative/share", "/home/player/.local/share/shape-carrier"},
        {"./share", "/home/player/.local/share/shape-carrier"},
        {"", "/home/player/.local/share/shape-carrier"},
        {nullptr, "/home/player/.local/share/shape-carrier"},
    };
    for (const Case& c : cases) {
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(engine::Storage::defaultDataDir(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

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
    for (auto& e : std::filesystem::directory_iterator(scratch.path() / "a"))
        EXPECT_EQ(e.path().filename(), "b.bin") << "left behind: " << e.path();
}

// What a hostile data folder holds reads as no file, with one log line, and in bounded time
// and memory: a FIFO would block for ever, /dev/zero never ends.
TEST(Storage, OnlyWholeRegularFilesUnderTheCapAreRead) {
    testsupport::ScratchDir scratch{"hostile"};
    engine::Runtime rt(scratch.str());
    rt.log().capture();
    const std::string dir = scratch.str();
    ASSERT_EQ(::mkfifo((dir + "/fifo").c_str(), 0644), 0);
    std::filesystem::create_symlink("/dev/zero", dir + "/zero");
    std::filesystem::create_directory(dir + "/folder");
    std::ofstream(dir + "/big", std::ios::binary) << std::string((1 << 20) + 1, 'x');
    std::ofstream(dir + "/fits", std::ios::binary) << std::string(1 << 20, 'x');
    std::filesystem::create_symlink(dir + "/fits", dir + "/link-to-fits");

    ::alarm(20);  // a read that blocks fails the test instead of hanging the suite
    const std::pair<const char*, const char*> refused[] = {
        {"fifo", "not a regular file"}, {"zero", "not a regular file"}, {"folder", "not a regular file"},
        {"big", "above the 1048576 such a file may hold"}};
    for (auto [name, why] : refused) {
        rt.log().clearCaptured();
        EXPECT_FALSE(rt.storage().read(dir + "/" + name)) << name;
        ASSERT_EQ(rt.log().captured().size(), 1u) << name;
        EXPECT_NE(rt.log().captured()[0].text.find(why), std::string::npos) << rt.log().captured()[0].text;
    }
    rt.log().clearCaptured();
    EXPECT_FALSE(rt.storage().read(dir + "/missing"));
    EXPECT_EQ(rt.storage().read(dir + "/fits")->size(), 1u << 20);
    EXPECT_EQ(rt.storage().read(dir + "/link-to-fits")->size(), 1u << 20);
    EXPECT_FALSE(rt.storage().read(dir + "/fits", 395));
    EXPECT_EQ(rt.log().captured().size(), 1u);
    ::alarm(0);
}

// A link planted at a temporary name is never written through, and what killed writers
// left behind is cleared by the next write of the same file.
TEST(Storage, TemporariesAreOwnedAndNeverFollowLinks) {
    testsupport::ScratchDir scratch{"tmp"};
    engine::Storage s(scratch.str());
    const std::string path = s.dataPath() + "/unlocklevel.levels";
    const std::string elsewhere = s.dataPath() + "/elsewhere";
    std::ofstream(elsewhere) << "keep";
    std::filesystem::create_symlink(elsewhere, path + ".tmp");

    pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string stale = path + ".tmp." + std::to_string(gone) + ".0123456789abcdef";
    const std::string live = path + ".tmp." + std::to_string(::getppid()) + ".0123456789abcdef";
    std::ofstream(stale) << "half";
    std::ofstream(live) << "another writer's";

    const engine::Bytes bytes(395, 7);
    ASSERT_TRUE(s.writeAtomic(path, bytes));
    EXPECT_EQ(*s.read(path), bytes);
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    std::ifstream in(elsewhere);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "keep");
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path + ".tmp")));
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(live));
}

// The game claims its data folder; a second copy on the same folder is told once and
// writes nothing, and the first copy goes on saving.
TEST(Storage, SecondCopyOnTheFolderWritesNothing) {
    testsupport::ScratchDir scratch{"lock"};
    engine::Runtime first(scratch.str()), second(scratch.str());
    first.log().capture();
    second.log().capture();
    const std::string path = scratch.str() + "/save.bin";
    ASSERT_TRUE(first.storage().claimFolder());
    EXPECT_FALSE(second.storage().claimFolder());
    EXPECT_FALSE(second.storage().claimFolder());
    ASSERT_EQ(second.log().captured().size(), 1u);
    EXPECT_NE(second.log().captured()[0].text.find("Another copy of the game is using the data folder"), std::string::npos);
    EXPECT_TRUE(first.log().captured().empty());

    std::string error;
    EXPECT_FALSE(second.storage().writable());
    EXPECT_FALSE(second.storage().writeAtomic(path, engine::Bytes{1}, &error));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(first.storage().writeAtomic(path, engine::Bytes{2}));
    EXPECT_EQ(*second.storage().read(path), engine::Bytes{2});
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
