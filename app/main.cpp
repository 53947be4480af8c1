// The game executable: plays the game (windowed or headless), checks content, writes the schema.
#include <cstdio>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // This scan runs before parsing, so help and version work anywhere on the line, even beside an
    // option that parseOptions would refuse.
    for (auto& a : args)
        if (a == "--help" || a == "-h") {
            std::fputs(app::helpText().c_str(), stdout);
            return 0;
        } else if (a == "--version") {
            std::fputs(app::versionText().c_str(), stdout);
            return 0;
        }
    std::string error;
    auto options = app::parseOptions(args, error);
    // A bad command line exits with 2; otherwise the exit code is whatever run returns.
    if (!options) {
        std::fprintf(stderr, "game: %s\n%s", error.c_str(), app::usage().c_str());
        return 2;
    }
    return app::run(*options);
}
