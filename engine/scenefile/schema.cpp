#include "engine/scenefile/scene_files.h"
namespace engine {
std::string makeSchema(const ComponentRegistry&) { return "{}\n"; }
}  // namespace engine
