#include "progression/app_settings.h"

#include <nlohmann/json.hpp>

#include "engine/core/content_path.h"
#include "engine/core/storage.h"

namespace game {

const AppSettings& appSettings() {
    static const AppSettings settings = [] {
        AppSettings s;
        auto text = engine::readTextFile(engine::contentPath("settings.json"));
        if (!text) return s;
        auto doc = nlohmann::json::parse(*text, nullptr, false);
        if (doc.is_object() && doc.contains("advertisingId") && doc["advertisingId"].is_string())
            s.advertisingId = doc["advertisingId"].get<std::string>();
        return s;
    }();
    return settings;
}

}  // namespace game
