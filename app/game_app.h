// Runs the game for a parsed command line.
#pragma once

#include "app/options.h"

namespace engine {
class Runtime;
class Platform;
}  // namespace engine

namespace app {

/// Registers every engine and game component and adds the engine modules.
void installGame(engine::Runtime& runtime);

/// The content folder: --content, else $SHAPES_CONTENT_DIR, else the one beside the
/// executable's source tree or the installed share folder.
std::string findContentDir(const Options& options);

/// Plays on `platform` until a quit, a closed window, SIGTERM/SIGINT, the frame limit or the
/// autopilot's verdict; whichever ends it, the runtime's quit path runs once. Returns the
/// process exit code.
int play(const Options& options, engine::Runtime& runtime, engine::Platform& platform);

/// Runs the command; returns the process exit code.
int run(const Options& options);

}  // namespace app
