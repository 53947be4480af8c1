// Every orderly end of the game runs the quit work once (the profile store writes its file):
// the window closing, and SIGTERM or SIGINT to the running process. (The Quit button's way
// is tested with the runtime and the menus.) The scene's profile store writes nothing until
// the quit path runs.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/game_app.h"
#include "engine/core/class_value.h"
#include "engine/core/platform.h"
#include "engine/core/runtime.h"
#include "engine/scenefile/scene_files.h"
#include "tests/support/scratch_dir.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

struct QuitPath : ::testing::Test {
    testsupport::ScratchDir scratch{"quit-path"};
    fs::path content = scratch / "content";
    fs::path data = scratch / "data";
    fs::path profile = data / "Profile.bin";

    void SetUp() override {
        fs::create_directories(content / "scenes");
        std::ofstream(content / "scenes.json") << R"({ "scenes": [ "scenes/quit.json" ] })";
        // Falling balls keep each frame busy enough that the run is still going, far from
        // its 30-minute bound of game time, when the signal comes.
        std::ofstream scene(content / "scenes" / "quit.json");
        // The level select saves in its first frame: the save file shows the loop is running.
        scene << R"({ "scene": "quit", "objects": [ { "name": "Profile", "components": [ { "type": "ProfileStore" } ] },)"
              << R"( { "name": "Select", "components": [ { "type": "Unlocklevel" } ] })";
        for (int i = 0; i < 300; ++i)
            scene << R"(, { "name": "Ball", "position": [)" << (i % 20) * 3 << ", 0, " << (i / 20) * 3
                  << R"(], "components": [ { "type": "SphereCollider" }, { "type": "RigidBody" } ] })";
        scene << "] }";
    }
};

// A desktop window that the user closes after a few frames.
class ClosedWindow : public engine::HeadlessPlatform {
public:
    bool pollEvents(std::vector<engine::InputEvent>& out) override {
        engine::HeadlessPlatform::pollEvents(out);
        return ++polls_ < 10;
    }
    bool hasWindow() const override { return true; }

private:
    int polls_ = 0;
};

TEST_F(QuitPath, ClosingTheWindowRunsTheQuitWork) {
    engine::resetClassValues();
    engine::Runtime rt{data.string()};
    app::installGame(rt);
    rt.setSceneSource(engine::makeSceneSource(rt, content.string()));
    app::Options o;
    o.scene = 0;
    ClosedWindow window;
    EXPECT_EQ(app::play(o, rt, window), 0);
    EXPECT_TRUE(rt.quitPathRan());
    EXPECT_TRUE(fs::exists(profile)) << "the profile store was not written";
    engine::resetClassValues();
}

// True once the process has its handler for `sig` in place (read from /proc).
bool catches(pid_t pid, int sig) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (sig - 1)) & 1u;
    return false;
}

TEST_F(QuitPath, ASignalEndsTheGameThroughTheQuitWork) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGINT");
        fs::remove_all(data);
        const std::string out = (scratch / "out.txt").string();
        std::vector<std::string> args = {SHAPES_GAME_BINARY, "--headless", "--scene", "0", "--frames", "100000000",
                                         "--content", content.string(), "--data-dir", data.string()};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&files);
        const fs::path running = data / "unlocklevel.levels";
        for (int i = 0; i < 1000 && !(catches(pid, sig) && fs::exists(running)); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(fs::exists(running)) << "the game never ran a frame";
        ASSERT_TRUE(catches(pid, sig)) << "the game does not take the signal";
        EXPECT_FALSE(fs::exists(profile)) << "written before the end";
        kill(pid, sig);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself, without the quit work";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_TRUE(fs::exists(profile)) << "the profile store was not written";
        std::ifstream printed(out);
        std::stringstream text;
        text << printed.rdbuf();
        int frames = -1;
        std::sscanf(text.str().c_str(), "headless run: %d frames", &frames);
        EXPECT_GT(frames, 0) << text.str();
        EXPECT_LT(frames, 60 * 60 * 30) << "the run reached its bound before the signal came";
    }
}

}  // namespace
