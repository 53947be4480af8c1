// Pictures of the game without a window: the runtime's current scene drawn offscreen (see
// offscreen.h for how the GL context is found) and read back as RGBA, or written as a PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Runtime;
struct RenderStats;

/// Draws the current scene at width x height into `rgba` (rows top to bottom, 4 bytes a
/// pixel, alpha 255). False with the reason in `error` (no GL context, bad size).
bool renderToPixels(Runtime& rt, int width, int height, std::vector<std::uint8_t>& rgba, std::string& error,
                    RenderStats* stats = nullptr);

/// Draws the current scene and writes it to `pngPath`. False with the reason in `error`.
bool renderScreenshot(Runtime& rt, int width, int height, const std::string& pngPath, std::string& error);

/// Writes RGBA rows (top to bottom) as a PNG. False with the reason in `error`.
bool writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba, std::string& error);

}  // namespace engine
