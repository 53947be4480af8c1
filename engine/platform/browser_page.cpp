#include "engine/platform/browser_page.h"

#include <emscripten.h>

#include "engine/core/storage.h"

namespace engine::browser {

namespace {
void callFrame(void* arg) {
    auto* frame = static_cast<std::function<bool()>*>(arg);
    if (!(*frame)()) emscripten_cancel_main_loop();
}

// The page's script owns the flush (one at a time, a second request queued behind it).
void flushAfterWrite(const std::string&) {
    EM_ASM(if (Module.shapesFlushStorage) Module.shapesFlushStorage(););
}
}  // namespace

void runFrameLoop(std::function<bool()> frame) {
    // Kept for the life of the page: the loop calls back after main has returned.
    auto* kept = new std::function<bool()>(std::move(frame));
    emscripten_set_main_loop_arg(&callFrame, kept, 0, 1);
}

void keepSavesInBrowserStorage() { Storage::setAfterWrite(&flushAfterWrite); }

void publishState(const std::string& json) {
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"  // EM_ASM's $0
    EM_ASM(window.shapesState = JSON.parse(UTF8ToString($0));, json.c_str());
#pragma clang diagnostic pop
}

}  // namespace engine::browser
