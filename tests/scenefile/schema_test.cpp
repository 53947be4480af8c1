// The committed schema matches what the registry of the whole game generates, and the
// generated schema accepts the format's own shapes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "engine/core/runtime.h"
#include "engine/scenefile/scene_files.h"

namespace {

TEST(Schema, TheCommittedSchemaIsCurrent) {
    const char* src = std::getenv("SHAPES_SOURCE_DIR");
    ASSERT_NE(src, nullptr) << "SHAPES_SOURCE_DIR is not set";
    std::ifstream in(std::string(src) + "/content/schema.json", std::ios::binary);
    std::stringstream committed;
    committed << in.rdbuf();

    engine::Runtime rt(::testing::TempDir() + "/schema-data");
    app::installGame(rt);
    std::string generated = engine::makeSchema(rt.registry());
    EXPECT_TRUE(generated == committed.str())
        << "content/schema.json is out of date; regenerate it with\n"
           "    build/app/game schema --output content/schema.json";
}

TEST(Schema, ListsEveryRegisteredClassWithItsFieldsAndDefaults) {
    engine::Runtime rt(::testing::TempDir() + "/schema-data");
    app::installGame(rt);
    auto schema = nlohmann::json::parse(engine::makeSchema(rt.registry()));
    const auto& defs = schema["definitions"];
    auto names = defs["component"]["properties"]["type"]["enum"];
    ASSERT_EQ(names.size(), rt.registry().types().size());
    for (auto& t : rt.registry().types()) {
        const auto& comp = defs["component." + t->name];
        ASSERT_TRUE(comp.is_object()) << t->name;
        EXPECT_EQ(comp["properties"].size(), t->fields.size() + 1) << t->name;
        for (auto& f : t->fields) EXPECT_TRUE(comp["properties"][f.name].contains("default")) << t->name << "." << f.name;
    }
    // An empty reference names nothing (null is the way to leave one unset).
    EXPECT_EQ(defs["objectPath"]["minLength"], 1);
    EXPECT_EQ(defs["componentPath"]["minLength"], 1);
    // The camera's field of view is 60 when made, and the schema says so.
    EXPECT_EQ(defs["component.Camera"]["properties"]["fieldOfView"]["default"], 60);
}

}  // namespace
