// Settings of the application (content/settings.json), read once on first use.
#pragma once

#include <string>

namespace game {

struct AppSettings {
    /// The application's identifier on the advertising service (7 digits).
    std::string advertisingId = "0000000";
};

/// The settings, read from content/settings.json on first use; defaults when it is missing.
const AppSettings& appSettings();

}  // namespace game
