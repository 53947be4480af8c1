// Runs the game for a parsed command line.
#pragma once

#include "app/options.h"

namespace engine { class Runtime; }

namespace app {

/// Registers every engine and game component and adds the engine modules.
void installGame(engine::Runtime& runtime);

/// The content folder: --content, else $SHAPES_CONTENT_DIR, else the one beside the
/// executable's source tree or the installed share folder.
std::string findContentDir(const Options& options);

/// Runs the command; returns the process exit code.
int run(const Options& options);

}  // namespace app
