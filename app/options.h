// Command line of the game executable.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/render/render_scale.h"

namespace app {

struct Options {
    std::string command = "play";  ///< "play", "check", "schema"
    std::vector<std::string> files;  ///< check: files to check (default: the scene list)
    bool headless = false;
    bool windowed = false;           ///< --window: insist on a window
    bool fullscreen = false;
    int frames = -1;                 ///< stop after N frames (-1: run until quit)
    int scene = 0;                   ///< build index to start in
    std::string dataDir;             ///< persistent data folder ("" = default)
    std::string contentDir;          ///< content folder ("" = found next to the executable)
    std::string autopilot;           ///< solution script to play
    std::string screenshot;          ///< write a PNG of the last frame here
    int width = 0, height = 0;       ///< window or screenshot size (0 = default)
    int framesPerDraw = 1;           ///< game frames run for every frame drawn (watching an autopilot faster)
    std::string output;              ///< schema: where to write (default: standard output)
    std::string record;              ///< write every frame's input to this file
    std::string replay;              ///< play a recorded run back (its scene, frames and input)
    int stateHashEvery = 0;          ///< print a hash of the scene's placements every N frames (0: never)
    std::optional<engine::RenderScaleSetting> renderScale;  ///< --render-scale (none: the build's default)
};

/// The short usage text printed after a bad command line.
std::string usage();
/// The --help text: the usage and what each option does.
std::string helpText();
/// The --version line.
std::string versionText();

/// Parses argv. On an error returns nothing and puts the reason in `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);

}  // namespace app
