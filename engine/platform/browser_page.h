// The browser side of the web build (compiled only there): the frame loop driven by the
// page's frame callback, the data folder kept in the browser's storage, and the small state
// record the page (and its tests) read as window.shapesState.
//
// The data folder is an in-memory file system mirrored to IndexedDB by the page's script
// (web/shell.js): it is read back before main runs, and every save written through
// engine::Storage is flushed to it at once. A failed flush is reported once on the page and
// in the log; play goes on with the in-memory copy.
#pragma once

#include <functional>
#include <string>

namespace engine::browser {

/// Calls `frame` once per browser frame (requestAnimationFrame) until it returns false, then
/// stops the loop. Returns to the caller's caller: whatever `frame` uses must outlive main.
void runFrameLoop(std::function<bool()> frame);

/// Hooks engine::Storage so each successful save is flushed to the browser's storage.
void keepSavesInBrowserStorage();

/// Replaces window.shapesState with the JSON object in `json`.
void publishState(const std::string& json);

}  // namespace engine::browser
