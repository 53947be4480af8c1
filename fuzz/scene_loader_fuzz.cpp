// The scene loader as the game runs it: the input is a scene file, optionally followed by a
// NUL byte and a prefab file (prefabs/fuzz.json), beside a copy of the shipped content
// (prefabs, controllers, sounds). It is read, checked, built with every class of the game,
// and a scene that loads plays a few frames. Errors are fine; crashes, hangs, leaks and
// undefined behaviour are findings.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "app/game_app.h"
#include "engine/core/class_value.h"
#include "engine/core/content_path.h"
#include "engine/core/runtime.h"
#include "engine/scenefile/scene_files.h"

namespace {

namespace fs = std::filesystem;

struct Setup {
    fs::path root;
    std::string content;
    std::unique_ptr<engine::Runtime> rt;

    Setup() {
        root = fs::temp_directory_path() / ("shapes-fuzz-scene-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        content = (root / "content").string();
        fs::copy(SHAPES_CONTENT_SOURCE, content, fs::copy_options::recursive);
        engine::setContentDir(content);
        rt = std::make_unique<engine::Runtime>((root / "data").string());
        rt->log().setSink(nullptr);
        app::installGame(*rt);
    }
    ~Setup() {
        rt.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

void write(const std::string& path, std::string_view text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Setup& s = setup();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view scene = input.substr(0, input.find('\0'));
    write(s.content + "/scenes/fuzz.json", scene);
    write(s.content + "/prefabs/fuzz.json", scene.size() < input.size() ? input.substr(scene.size() + 1) : "{}");

    engine::resetClassValues();
    auto made = std::make_unique<engine::Scene>(*s.rt, "fuzz");
    if (!engine::loadSceneFile(*s.rt, s.content, "scenes/fuzz.json", *made).empty()) return 0;
    s.rt->setScene(std::move(made));
    for (int i = 0; i < 3; ++i) s.rt->frame(1.0f / 60.0f);
    s.rt->newScene();  // the played scene goes before the next input
    return 0;
}
