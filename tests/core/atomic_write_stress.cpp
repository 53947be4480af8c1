// Kill test of the atomic write: writer processes rewrite one file in a loop, alternating
// contents of different lengths, and are killed at random moments, round after round.
// After every round the file must be one whole version that some writer wrote, and the
// temporary files killed writers left behind must not pile up (the next write clears them).
//
//   atomic_write_stress [--rounds N] [--writers W] [--seed S] [--dir DIR]
//
// Prints one summary line; exits 1 at the first round that finds a damaged file.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/storage.h"

namespace {

namespace fs = std::filesystem;

// Version v of writer w: lengths differ, so a short or mixed file is never a version.
engine::Bytes version(int writer, int v) {
    return engine::Bytes(static_cast<std::size_t>(395 + 1000 * v + 37 * writer), static_cast<std::uint8_t>(1 + writer * 2 + v));
}

int temporaries(const fs::path& dir) {
    int n = 0;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find(".tmp") != std::string::npos) ++n;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 1000, writers = 1;
    unsigned seed = 20261224;
    std::string dir;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--rounds") rounds = std::atoi(argv[i + 1]);
        else if (a == "--writers") writers = std::atoi(argv[i + 1]);
        else if (a == "--seed") seed = static_cast<unsigned>(std::strtoul(argv[i + 1], nullptr, 10));
        else if (a == "--dir") dir = argv[i + 1];
    }
    bool ownDir = dir.empty();
    if (ownDir) dir = (fs::temp_directory_path() / ("shapes-kill-" + std::to_string(::getpid()))).string();
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::Storage storage(dir);
    const std::string path = dir + "/unlocklevel.levels";
    if (!storage.writeAtomic(path, version(0, 0))) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return 1;
    }

    std::mt19937 rng(seed);
    int mostTemporaries = 0;
    long long killedMidWrite = 0;
    for (int round = 0; round < rounds; ++round) {
        std::vector<pid_t> children;
        for (int w = 0; w < writers; ++w) {
            pid_t child = ::fork();
            if (child < 0) {
                std::perror("fork");
                return 1;
            }
            if (child == 0) {
                for (int i = 0;; ++i) storage.writeAtomic(path, version(w, i & 1));
            }
            children.push_back(child);
        }
        for (pid_t child : children) {
            std::this_thread::sleep_for(std::chrono::microseconds(100 + rng() % 2000));
            ::kill(child, SIGKILL);
        }
        for (pid_t child : children) ::waitpid(child, nullptr, 0);

        auto got = storage.read(path);
        bool whole = false;
        for (int w = 0; got && w < writers && !whole; ++w) whole = *got == version(w, 0) || *got == version(w, 1);
        if (!whole) {
            std::fprintf(stderr, "round %d: the file is %s\n", round,
                         got ? (std::to_string(got->size()) + " bytes, no whole version").c_str() : "gone");
            return 1;
        }
        int t = temporaries(dir);
        killedMidWrite += t;
        mostTemporaries = std::max(mostTemporaries, t);
        // Each writer of this round leaves at most its one temporary; older ones were cleared.
        if (t > 2 * writers + 2) {
            std::fprintf(stderr, "round %d: %d temporary files piled up\n", round, t);
            return 1;
        }
    }
    // One more write clears every temporary of a writer that is gone.
    storage.writeAtomic(path, version(0, 0));
    const int left = temporaries(dir);
    std::printf("atomic write: %d rounds, %d writer%s killed each round: every file whole; at most %d temporaries after "
                "a round (%lld killed between create and rename); %d left after the next write\n",
                rounds, writers, writers == 1 ? "" : "s", mostTemporaries, killedMidWrite, left);
    if (ownDir) fs::remove_all(dir);
    return left == 0 ? 0 : 1;
}
