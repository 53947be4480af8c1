/*
 * Checks the unlock record at two levels: its exact bytes through encodeRecord and decodeRecord,
 * and its life on disk through savesystem's save and loadplayer. savesystem remembers the last
 * bytes it wrote or read, across Runtime objects, and skips a save that would change nothing. The
 * fixture therefore calls forgetLastWrites before each test, and the tests compare the writes()
 * counter with an earlier reading. The last test forks a child that saves without pause and kills
 * it, to show that the file stays whole.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "engine/core/runtime.h"
#include "progression/savesystem.h"
#include "tests/support/scratch_dir.h"

namespace {

using game::saveunlock;

// Reads four bytes, lowest first, as a signed number. The top byte is widened to unsigned before
// the shift, since one of 0x80 or more moved up 24 bits does not fit a signed int; four 0xFF bytes
// give -1. There is no range check, so at + 3 must lie inside the record.
std::int32_t valueAt(const game::SaveBytes& b, std::size_t at) {
    return static_cast<std::int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24));
}

// The record is 318 fixed bytes, 19 level values of 4 bytes each and one closing byte: 318 + 76 +
// 1 = 395.
TEST(SaveFile, LayoutOfARecordWithLevelSevenUnlocked) {
    saveunlock r;
    r.levvel7 = 1;
    game::SaveBytes b = game::encodeRecord(r);
    ASSERT_EQ(b.size(), 395u);
    // Level n sits at 318 + 4 * (n - 2), so level 7 is at 338, which the next two checks read byte
    // by byte.
    for (int n = 2; n <= 20; ++n) EXPECT_EQ(valueAt(b, 318 + 4 * static_cast<std::size_t>(n - 2)), n == 7 ? 1 : 0) << n;
    EXPECT_EQ(b[338], 1);
    EXPECT_EQ(b[339], 0);

    // The fixed part, field by field.
    EXPECT_EQ(b[0], 0x00);
    EXPECT_EQ(valueAt(b, 1), 1);
    EXPECT_EQ(valueAt(b, 5), -1);
    EXPECT_EQ(valueAt(b, 9), 1);
    EXPECT_EQ(valueAt(b, 13), 0);
    EXPECT_EQ(b[17], 0x0C);
    EXPECT_EQ(valueAt(b, 18), 2);
    // A string is stored as one length byte and then its characters: the 70 here covers bytes 23
    // to 92, and the 10 at byte 98 covers 99 to 108.
    EXPECT_EQ(b[22], 70);
    EXPECT_EQ(std::string(b.begin() + 23, b.begin() + 93),
              "GameplayScripts, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    EXPECT_EQ(b[93], 0x05);
    EXPECT_EQ(valueAt(b, 94), 1);
    EXPECT_EQ(b[98], 10);
    EXPECT_EQ(std::string(b.begin() + 99, b.begin() + 109), "saveunlock");
    EXPECT_EQ(valueAt(b, 109), 19);
    // Walks the field names, each one length byte plus its text. Eight names of 7 letters (2 to 9)
    // take 64 bytes and eleven of 8 letters (10 to 20) take 99, so the walk ends at 113 + 163 =
    // 276.
    std::size_t at = 113;
    for (int n = 2; n <= 20; ++n) {
        std::string name = "levvel" + std::to_string(n);
        ASSERT_EQ(b[at], name.size());
        EXPECT_EQ(std::string(b.begin() + static_cast<long>(at) + 1, b.begin() + static_cast<long>(at + 1 + name.size())), name);
        at += 1 + name.size();
    }
    EXPECT_EQ(at, 276u);
    // Two runs of 19 bytes follow, each with as many bytes as there are levels.
    for (std::size_t i = 276; i < 295; ++i) EXPECT_EQ(b[i], 0x00) << i;
    for (std::size_t i = 295; i < 314; ++i) EXPECT_EQ(b[i], 0x08) << i;
    EXPECT_EQ(valueAt(b, 314), 2);
    EXPECT_EQ(b[394], 0x0B);

    // Every file has the same fixed bytes.
    saveunlock other;
    other.levvel20 = 99;
    game::SaveBytes c = game::encodeRecord(other);
    EXPECT_TRUE(std::equal(b.begin(), b.begin() + 318, c.begin()));
}

// Each level gets its own multiple, so for any v but 0 two swapped levels would be noticed. The -5
// case covers negative values, down to -100 for level 20.
TEST(SaveFile, ValuesRoundTrip) {
    for (std::int32_t v : {0, 1, 2, -5}) {
        saveunlock r;
        for (int n = 2; n <= 20; ++n) r.level(n) = v * n;
        auto back = game::decodeRecord(game::encodeRecord(r));
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, r);
    }
}

// decodeRecord accepts only the exact length with every checked fixed byte in place; anything else
// gives an empty optional and never a partly filled record.
TEST(SaveFile, AnythingElseIsNoRecord) {
    saveunlock r;
    r.levvel3 = 1;
    const game::SaveBytes good = game::encodeRecord(r);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"truncated by one", std::vector<std::uint8_t>(good.begin(), good.end() - 1)});
    cases.push_back({"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 17)});
    auto longer = std::vector<std::uint8_t>(good.begin(), good.end());
    longer.push_back(0);
    cases.push_back({"one byte too long", longer});
    // The offsets avoid 318 to 393, where the level values sit, because a changed bit there only
    // makes another number. 394 is the closing byte.
    for (std::size_t at : {0u, 4u, 17u, 22u, 50u, 93u, 100u, 109u, 120u, 280u, 300u, 314u, 394u}) {
        auto flipped = std::vector<std::uint8_t>(good.begin(), good.end());
        // Exclusive-or with a nonzero mask changes the byte whatever it held, so no case can turn
        // out to be the good record.
        flipped[at] ^= 0x10;
        cases.push_back({"bit flipped in the fixed part", flipped});
    }
    auto otherClass = std::vector<std::uint8_t>(good.begin(), good.end());
    otherClass[108] = 'x';  // "saveunlocx"
    cases.push_back({"another class", otherClass});
    for (const Case& c : cases) EXPECT_FALSE(game::decodeRecord(c.bytes)) << c.what;
}

struct SaveSystem : ::testing::Test {
    testsupport::ScratchDir scratch{"save"};
    std::string dir = scratch.str();
    engine::Runtime rt{dir};
    void SetUp() override {
        rt.log().capture();
        // What savesystem remembers outlives the Runtime, so without this an earlier test in the
        // same process could decide whether a save is skipped.
        game::savesystem::forgetLastWrites();
    }
};

// No file is an expected state: the caller gets an empty optional, and exactly one error naming
// the full path is logged.
TEST_F(SaveSystem, MissingFileIsNoRecordAndLogged) {
    EXPECT_FALSE(game::savesystem::loadplayer(rt));
    ASSERT_EQ(rt.log().captured().size(), 1u);
    EXPECT_EQ(rt.log().captured()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(rt.log().captured()[0].text, "Save file not found in " + dir + "/unlocklevel.levels");
}

TEST_F(SaveSystem, UnchangedSaveWritesNothingAndFilesAreIdentical) {
    saveunlock r;
    r.levvel2 = 1;
    // The counter runs for the whole process, so only its difference from this reading means
    // anything.
    long before = game::savesystem::writes();
    ASSERT_TRUE(game::savesystem::save(rt, r));
    auto first = rt.storage().read(game::savesystem::savePath(rt));
    // A skipped save still returns true, because the file already holds the record.
    ASSERT_TRUE(game::savesystem::save(rt, r));
    EXPECT_EQ(game::savesystem::writes(), before + 1);
    EXPECT_EQ(*rt.storage().read(game::savesystem::savePath(rt)), *first);

    // A deleted file is written again even though the bytes did not change.
    std::filesystem::remove(game::savesystem::savePath(rt));
    ASSERT_TRUE(game::savesystem::save(rt, r));
    EXPECT_EQ(game::savesystem::writes(), before + 2);
    EXPECT_EQ(*rt.storage().read(game::savesystem::savePath(rt)), *first);

    r.levvel3 = 1;
    ASSERT_TRUE(game::savesystem::save(rt, r));
    EXPECT_EQ(game::savesystem::writes(), before + 3);
    EXPECT_EQ(game::savesystem::loadplayer(rt)->levvel3, 1);
}

TEST_F(SaveSystem, DamagedFileIsNoRecordAndTheNextSaveReplacesIt) {
    std::filesystem::create_directories(dir);
    engine::Bytes junk{1, 2, 3};
    // Written through storage and not through savesystem, so the save below cannot mistake these
    // bytes for its own last write.
    ASSERT_TRUE(rt.storage().writeAtomic(game::savesystem::savePath(rt), junk));
    EXPECT_FALSE(game::savesystem::loadplayer(rt));
    saveunlock r;
    r.levvel4 = 1;
    ASSERT_TRUE(game::savesystem::save(rt, r));
    EXPECT_EQ(game::savesystem::loadplayer(rt)->levvel4, 1);
}

// A launch reads the record and the level select saves it back unchanged in its first
// frame: that writes nothing. A missing or damaged file is still replaced.
TEST_F(SaveSystem, SavingBackTheRecordJustLoadedWritesNothing) {
    saveunlock stored;
    stored.levvel2 = 1;
    stored.levvel7 = 2;
    const auto good = game::encodeRecord(stored);
    struct Case {
        const char* name;
        // No value means that no file is on disk when the load runs.
        std::optional<engine::Bytes> file;
        // Whether saving the loaded record straight back has to write the file.
        bool written;
    };
    const Case cases[] = {
        {"an unchanged record", engine::Bytes(good.begin(), good.end()), false},
        {"no file", std::nullopt, true},
        {"a damaged file", engine::Bytes(good.begin(), good.begin() + 200), true},
    };
    std::filesystem::create_directories(dir);
    const std::string path = game::savesystem::savePath(rt);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::savesystem::forgetLastWrites();  // a new process
        std::filesystem::remove(path);
        if (c.file) {
            ASSERT_TRUE(rt.storage().writeAtomic(path, *c.file));
        }
        // With a missing or damaged file the loaded record is the default one. The save must not
        // be skipped then, since the disk does not hold that record yet.
        const saveunlock loaded = game::savesystem::loadplayer(rt).value_or(saveunlock{});
        const long before = game::savesystem::writes();
        ASSERT_TRUE(game::savesystem::save(rt, loaded));
        EXPECT_EQ(game::savesystem::writes() - before, c.written ? 1 : 0);
        EXPECT_EQ(game::savesystem::loadplayer(rt), loaded);
        // A change after the load is still written.
        saveunlock changed = loaded;
        changed.levvel20 = 1;
        ASSERT_TRUE(game::savesystem::save(rt, changed));
        EXPECT_EQ(game::savesystem::loadplayer(rt), changed);
    }
}

// A child process saves in a loop, alternating two records; it is killed at random moments.
// Once one save completed, the file always reads as one of the two records.
TEST_F(SaveSystem, KilledWhileSavingNeverLosesTheRecord) {
    // The two records differ only in levvel9, and both are valid, so either is a correct result
    // after a kill.
    saveunlock a, b;
    a.levvel2 = 1;
    b.levvel2 = 1;
    b.levvel9 = 1;
    // Completed before any child exists, so every later load must find a record.
    ASSERT_TRUE(game::savesystem::save(rt, a));
    // The seed fixes the sequence of delays, but where the child is when the signal lands still
    // varies from run to run.
    std::mt19937 rng(7);
    for (int round = 0; round < 30; ++round) {
        pid_t child = ::fork();
        // A failed fork returns -1, and kill(-1, SIGKILL) would signal every process this one is
        // permitted to signal, so the test has to stop here first.
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child works in the same directory with a Runtime of its own. Its loop has no
            // exit, so it never returns into the test framework and ends only by the signal.
            engine::Runtime crt(dir);
            crt.log().capture();
            // The records must alternate: saving the same one again would be skipped as unchanged,
            // and the kill would never land in a write.
            for (int i = 0;; ++i) game::savesystem::save(crt, (i & 1) ? a : b);
        }
        // Waits 300 to 4299 microseconds, so kills fall at different points of the child's start
        // and saves.
        std::this_thread::sleep_for(std::chrono::microseconds(300 + rng() % 4000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // The child has been waited for by now, so nothing is writing while the parent reads.
        auto rec = game::savesystem::loadplayer(rt);
        ASSERT_TRUE(rec) << "round " << round;
        EXPECT_TRUE(*rec == a || *rec == b) << "round " << round;
    }
}

}  // namespace
