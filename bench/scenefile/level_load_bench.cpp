// Loading a level-sized scene: about 300 objects and 600 components, a third of them from
// prefab instances (nested, with overrides), with references between them. The files are
// written once to a temporary content folder; each iteration reads, checks and makes them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/scenefile/scene_files.h"

namespace {

using namespace engine;

// Stand-ins with the field mix of the game's classes: sizes and flags, a mesh and a colour,
// tuning numbers and references to other objects and components.
class Shape : public Component {
public:
    glm::vec3 size{1.0f};
    glm::vec3 center{0.0f};
    bool isTrigger = false;
    float friction = 0.6f;
};
class Look : public Component {
public:
    std::string mesh = "box";
    Color32 color{200, 200, 200, 255};
    bool castShadows = true;
};
class Behaviour : public Component {
public:
    // The scene files give references as path strings: a dot for the object itself, a leading
    // slash for a path from the scene root, and #Shape for a component on the object.
    Ref<Object> item;
    Ref<Object> guide;
    Ref<Shape> zone;
    float reach = 1.5f;
    int count = 0;
    std::string tagName;
    std::vector<Ref<Object>> points;
};

// The names given here are the keys used in the JSON that makeContent writes, so a renamed field
// has to change in both places. Registration has to come before a scene that uses these types is
// loaded.
void registerBenchComponents(ComponentRegistry& r) {
    r.add<Shape>("Shape").field("size", &Shape::size).field("center", &Shape::center).field("isTrigger", &Shape::isTrigger)
        .field("friction", &Shape::friction);
    r.add<Look>("Look").field("mesh", &Look::mesh).field("color", &Look::color).field("castShadows", &Look::castShadows);
    r.add<Behaviour>("Behaviour").field("item", &Behaviour::item).field("guide", &Behaviour::guide)
        .field("zone", &Behaviour::zone).field("reach", &Behaviour::reach).field("count", &Behaviour::count)
        .field("tagName", &Behaviour::tagName).field("points", &Behaviour::points);
}

void write(const std::filesystem::path& p, const std::string& text) {
    // The folders come first because ofstream does not create them. The temporary stream closes at
    // the end of the next statement, so the file is complete on return.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

/// 40 shape instances (2 objects, 4 components each, the carry point a nested prefab),
/// 160 plain objects in 20 groups (2 components each), a 60-object interface of 40 buttons
/// and 20 labels: 300 objects, 600 components.
std::string makeContent() {
    // The process id keeps runs at the same time apart. An old folder with the same id is removed
    // first, so no stale files mix with the new ones.
    auto dir = std::filesystem::temp_directory_path() / ("scenefile-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    write(dir / "prefabs/point.json", R"({ "prefab": { "name": "Point", "components": [ { "type": "Look", "mesh": "sphere" } ] } })");
    // One instance makes two objects: the root with three components and the nested point with
    // one. The guide path Point finds that child by name, so the name has to match the one in
    // point.json.
    write(dir / "prefabs/shape.json", R"({ "prefab": { "name": "Shape", "tag": "box1",
      "components": [ { "type": "Shape", "size": [1, 1, 1] }, { "type": "Look", "color": "#ff0000" },
                      { "type": "Behaviour", "item": ".", "guide": "Point", "zone": ".#Shape", "reach": 1.5 } ],
      "children": [ { "prefab": "prefabs/point.json", "position": [0, 1, 0] } ] } })");

    std::string objects;
    // Puts the comma before every object but the first, since JSON allows none after the last.
    auto add = [&](const std::string& o) { objects += (objects.empty() ? "" : ",\n") + o; };
    // Each instance overrides fields of two components and moves the nested point, so loading has
    // to merge changes into the prefab. The red value i * 5 ends at 195, within a colour byte.
    for (int i = 0; i < 40; ++i) {
        std::string n = std::to_string(i);
        add(R"({ "prefab": "prefabs/shape.json", "name": "Shape)" + n + R"(", "position": [)" + n + R"(, 0.5, 2],
          "set": { ".#Look": { "color": [)" + std::to_string(i * 5) + R"(, 10, 20, 255] }, ".#Behaviour": { "reach": 2.5 } },
          "place": { "Point": { "position": [0, 1.2, 0.5] } } })");
    }
    for (int g = 0; g < 20; ++g) {
        std::string children;
        for (int k = 0; k < 7; ++k) {
            // Walls are numbered across groups, 0 to 139, so their names are unique. Group 3 holds
            // 21 to 27, which is why the buttons can refer to /Group3/Wall22.
            std::string n = std::to_string(g * 7 + k);
            children += std::string(k ? ",\n" : "") + R"({ "name": "Wall)" + n + R"(", "position": [)" + n +
                        R"(, 0, 4], "rotation": [0, 90, 0], "scale": [1, 3, 6],
              "components": [ { "type": "Shape", "size": [1, 1, 1], "center": [0, 0.5, 0] }, { "type": "Look", "mesh": "box", "color": "#8899aa" } ] })";
        }
        // Each group refers to a shape, to its own first wall and to the point inside a second
        // shape. Group 19 uses Shape19, Wall133 and Shape39, the last shape made, so more groups
        // would need more shapes. The wall comes later in the text than the reference to it.
        add(R"({ "name": "Group)" + std::to_string(g) + R"(", "components": [
              { "type": "Shape", "isTrigger": true, "size": [4, 2, 4] },
              { "type": "Behaviour", "item": "/Shape)" + std::to_string(g) + R"(", "zone": ".#Shape", "points": ["./Wall)" +
            std::to_string(g * 7) + R"(", "/Shape)" + std::to_string(g + 20) + R"(/Point"], "tagName": "box1", "count": 3 } ],
            "children": [ )" + children + " ] }");
    }
    // The root has no components and 59 children with two each: 60 objects and 118 components.
    // Even buttons refer to their parent by a relative path, odd ones to a wall by a path from the
    // root, so both kinds of lookup are measured.
    std::string hud;
    for (int i = 0; i < 59; ++i)
        hud += std::string(i ? ",\n" : "") + R"({ "name": "Button)" + std::to_string(i) + R"(", "position": [)" +
               std::to_string(i * 10) + R"(, 20, 0], "components": [ { "type": "Look", "mesh": "plane", "color": [255, 255, 255, 50] },
                 { "type": "Behaviour", "guide": "/HUD", "item": ")" + (i % 2 ? std::string("/Group3/Wall22") : std::string("..")) + R"(" } ] })";
    add(R"({ "name": "HUD", "layer": 5, "children": [ )" + hud + " ] }");
    write(dir / "scenes/level.json", "{ \"scene\": \"Bench level\", \"objects\": [\n" + objects + "\n] }\n");
    return dir.string();
}

struct Fixture {
    // Members are built in declaration order, so dir has to stay declared before rt: making the
    // content fills dir, and the runtime's data path is built from it.
    Fixture() : dir(makeContent()), rt(dir + "/data") {
        registerBenchComponents(rt.registry());
        rt.log().setSink(nullptr);
        // The level is the one entry in this list, so it is scene 0 in the prepare calls below.
        source = makeSceneSource(rt, dir, {"scenes/level.json"});
    }
    ~Fixture() {
        // The error code overload reports a failed removal without throwing, which would end the
        // program if it left a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
    Runtime rt;
    std::shared_ptr<SceneSource> source;
};

Fixture& fixture() {
    // Built on the first call and shared by the three benchmarks, so the files are written once.
    // They call it before their timed loops, which keeps that work out of the results; the folder
    // goes away at program exit.
    static Fixture f;
    return f;
}

void countObjects(benchmark::State& state, const Scene& scene) {
    std::size_t components = 0;
    for (auto& o : scene.objects()) components += o->components().size();
    state.counters["objects"] = static_cast<double>(scene.objects().size());
    state.counters["components"] = static_cast<double>(components);
}

// Times the whole path: prepare, then instantiate into a new scene. The scene and the prepared
// data are destroyed inside the loop, so that cost counts too.
void LoadLevel(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        std::string error;
        auto prepared = f.source->prepare(0, error);
        Scene scene(f.rt, "level", 0);
        // The null test comes first, so a failed prepare is not dereferenced. After SkipWithError
        // the function has to leave the loop, hence the return.
        if (!prepared || !f.source->instantiate(*prepared, scene, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(scene.objects().size());
    }
    // Loads once more after timing, just to report the counts, so counting adds nothing to the
    // measured time.
    std::string error;
    auto prepared = f.source->prepare(0, error);
    Scene scene(f.rt, "level", 0);
    if (prepared && f.source->instantiate(*prepared, scene, error)) countObjects(state, scene);
}
BENCHMARK(LoadLevel)->Unit(benchmark::kMillisecond);

// Times the first half of LoadLevel alone, including freeing the prepared data; no scene is made.
void PrepareLevel(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        std::string error;
        auto prepared = f.source->prepare(0, error);
        if (!prepared) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(prepared.get());
    }
}
BENCHMARK(PrepareLevel)->Unit(benchmark::kMillisecond);

void InstantiateLevel(benchmark::State& state) {
    Fixture& f = fixture();
    std::string error;
    // Prepared once outside the loop and used again by each iteration, so reading files stays out
    // of this figure. Instantiating must therefore leave the prepared data fit for reuse.
    auto prepared = f.source->prepare(0, error);
    if (!prepared) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        // A new scene per iteration keeps objects from piling up, so each pass does the same work;
        // making and destroying it is part of the time.
        Scene scene(f.rt, "level", 0);
        if (!f.source->instantiate(*prepared, scene, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(scene.objects().size());
    }
}
BENCHMARK(InstantiateLevel)->Unit(benchmark::kMillisecond);

}  // namespace
