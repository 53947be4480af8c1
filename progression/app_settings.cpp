/*
 * Loads the settings into a function-local static, so the file is read at most once and every
 * caller shares one constant object.
 */
#include "progression/app_settings.h"

#include "engine/core/content_path.h"
#include "engine/core/json_reader.h"
#include "engine/core/storage.h"

namespace game {

const AppSettings& appSettings() {
    static const AppSettings settings = [] {
        AppSettings s;
        auto text = engine::readTextFile(engine::contentPath("settings.json"));
        if (!text) return s;
        engine::JsonError why;
        auto doc = engine::readJson(*text, why);
        if (!doc) return s;  // the defaults stand
        // A number in place of the string fails the type check and leaves the default.
        if (doc->is_object() && doc->contains("advertisingId") && (*doc)["advertisingId"].is_string())
            s.advertisingId = (*doc)["advertisingId"].get<std::string>();
        return s;
    }();
    return settings;
}

}  // namespace game
