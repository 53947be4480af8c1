/*
 * Turns the command-line words into an Options value and holds the texts printed for usage, help
 * and version. parseOptions reads an optional command word, then walks the rest once from left to
 * right, and tests combinations of options after the loop. The first problem ends parsing with a
 * message in `error` and no options. A flag's value is fetched by a local lambda that shares the
 * loop's index, and whole numbers go through toInt.
 */
#include "app/options.h"

#include <charconv>

namespace app {

// Also printed under the error message when parsing fails, and used as the opening of helpText.
// The option names here are plain text, so a new option has to be added to this text, to helpText
// and to the chain in parseOptions.
std::string usage() {
    return "usage: game [--headless | --window] [--fullscreen] [--scene INDEX] [--frames N] [--data-dir DIR]\n"
           "            [--content DIR] [--size WxH] [--autopilot FILE] [--screenshot FILE.png]\n"
           "            [--frames-per-draw N] [--record FILE | --replay FILE] [--state-hash N]\n"
           "            [--render-scale auto|0.7..1]   (window: 3D view resolution; auto lowers it while frames are late)\n"
           "       game check [--content DIR] [FILES...]\n"
           "       game schema [--content DIR] [--output FILE]\n"
           "       game --help | --version\n";
}

std::string helpText() {
    return usage() +
           "\n"
           "Plays Shape Carrier: carry the shapes to their pads and open every door.\n"
           "\n"
           "  --headless           no window: fixed 1/60 s frames, a short demo unless --frames or\n"
           "                       --autopilot says otherwise (the default without a display)\n"
           "  --window             insist on a window (an error when none can be opened)\n"
           "  --fullscreen         the window fills the screen\n"
           "  --scene INDEX        start in the scene with this build index (0 the main menu, 1.. the levels)\n"
           "  --frames N           stop after N frames\n"
           "  --data-dir DIR       keep the save file and settings in DIR\n"
           "                       (default: $SHAPES_DATA_DIR, $XDG_DATA_HOME/shape-carrier or ~/.local/share/shape-carrier)\n"
           "  --content DIR        the content folder (default: the one the game was built with)\n"
           "  --size WxH           window or screenshot size in pixels, for example 720x1280\n"
           "  --autopilot FILE     play a solution script from content/solutions/ through touch events\n"
           "  --screenshot FILE    render the last frame offscreen into a PNG (needs no window)\n"
           "  --frames-per-draw N  run N game frames for every frame drawn (watch an autopilot faster)\n"
           "  --record FILE        write every frame's input to FILE\n"
           "  --replay FILE        play a recorded run back headless, as it was\n"
           "  --state-hash N       print a hash of the scene's placements every N frames\n"
           "  --help, -h           this text\n"
           "  --version            the game's version\n"
           "\n"
           "  check                check every scene file of the scene list (or FILES) and print every error\n"
           "  schema               write the scene-file schema (--output FILE, default standard output)\n";
}

std::string versionText() { return std::string("game (Shape Carrier) ") + SHAPES_VERSION + "\n"; }

namespace {
// from_chars accepts neither leading spaces nor a plus sign, and reports a number too big for int
// as an error. The end test refuses leftovers such as "12a". `out` may already be overwritten when
// the value is below `min`, which does no harm in parseOptions because it then returns no options.
bool toInt(const std::string& s, int& out, int min) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out >= min;
}
}  // namespace

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    std::size_t i = 0;
    // The command word counts only in first place. Later on, "schema" is an unknown option, or a
    // file name when the command is check. Without a command word, `o.command` keeps its default.
    if (!args.empty() && (args[0] == "check" || args[0] == "schema" || args[0] == "play")) {
        o.command = args[0];
        i = 1;
    }
    // An empty value is never what was meant: `--data-dir ""` would otherwise fall back to
    // the player's real data folder.
    auto value = [&](const std::string& flag) -> const std::string* {
        if (i + 1 >= args.size()) {
            error = flag + " needs a value";
            return nullptr;
        }
        if (args[i + 1].empty()) {
            error = flag + " needs a value, not an empty one";
            return nullptr;
        }
        // Moves the shared index onto the value, and the loop's own step then passes it. For
        // "--frames 60" at index 0 this returns word 1 and leaves `i` at 1, so the loop goes on at
        // 2. The next word is taken whatever it looks like, even if it begins with a dash.
        return &args[++i];
    };
    for (; i < args.size(); ++i) {
        // A reference into `args`, not to the current position, so it still names the flag after
        // value() has moved the index.
        const std::string& a = args[i];
        const std::string* v = nullptr;
        if (a == "--headless") o.headless = true;
        else if (a == "--window") o.windowed = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--frames") {
            // value() has already filled in `error`, so this and the like lines below only have to
            // return. An option given twice keeps its last value.
            if (!(v = value(a))) return std::nullopt;
            if (!toInt(*v, o.frames, 0)) { error = "--frames needs a whole number of 0 or more, not '" + *v + "'"; return std::nullopt; }
        } else if (a == "--scene") {
            if (!(v = value(a))) return std::nullopt;
            if (!toInt(*v, o.scene, 0)) { error = "--scene needs a build index of 0 or more, not '" + *v + "'"; return std::nullopt; }
        } else if (a == "--frames-per-draw") {
            if (!(v = value(a))) return std::nullopt;
            // The minimum is 1 here, unlike --frames, where 0 is accepted.
            if (!toInt(*v, o.framesPerDraw, 1)) { error = "--frames-per-draw needs a whole number of 1 or more, not '" + *v + "'"; return std::nullopt; }
        } else if (a == "--data-dir") {
            if (!(v = value(a))) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--content") {
            if (!(v = value(a))) return std::nullopt;
            o.contentDir = *v;
        } else if (a == "--autopilot") {
            if (!(v = value(a))) return std::nullopt;
            o.autopilot = *v;
        } else if (a == "--screenshot") {
            if (!(v = value(a))) return std::nullopt;
            o.screenshot = *v;
        } else if (a == "--record") {
            if (!(v = value(a))) return std::nullopt;
            o.record = *v;
        } else if (a == "--replay") {
            if (!(v = value(a))) return std::nullopt;
            o.replay = *v;
        } else if (a == "--state-hash") {
            if (!(v = value(a))) return std::nullopt;
            if (!toInt(*v, o.stateHashEvery, 1)) { error = "--state-hash needs a number of frames of 1 or more, not '" + *v + "'"; return std::nullopt; }
        } else if (a == "--render-scale") {
            if (!(v = value(a))) return std::nullopt;
            // Parsed into a local first, so `o.renderScale` is set only from a value that was
            // accepted; the parser's reason goes into the message after the option's name.
            engine::RenderScaleSetting s;
            std::string why;
            if (!engine::parseRenderScale(*v, s, why)) { error = "--render-scale: " + why; return std::nullopt; }
            o.renderScale = s;
        } else if (a == "--output" && o.command == "schema") {
            // Reached only when the command is schema. With any other command --output falls
            // through to the last branch and is refused as unknown.
            if (!(v = value(a))) return std::nullopt;
            o.output = *v;
        } else if (a == "--size") {
            if (!(v = value(a))) return std::nullopt;
            // Splits at the first "x": "720x1280" gives 720 and 1280. In "1280x720x2" the second
            // part is "720x2", which toInt refuses for its leftover. The npos test must come
            // first, since substr would otherwise work from a position that was not found. Both
            // sides must be at least 16.
            auto x = v->find('x');
            if (x == std::string::npos || !toInt(v->substr(0, x), o.width, 16) || !toInt(v->substr(x + 1), o.height, 16)) {
                error = "--size needs WIDTHxHEIGHT, for example 1280x720, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (o.command == "check" && !a.empty() && a[0] != '-') {
            // Bare words are files only for check. A word starting with a dash is still treated as
            // an option, so a misspelt flag is reported instead of being taken for a file name.
            o.files.push_back(a);
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // Stands after the loop so that the order of the options makes no difference. A non-empty
    // string is enough to tell that an option was given, because value() refuses empty ones.
    if (!o.replay.empty() && (!o.record.empty() || !o.autopilot.empty())) {
        error = "--replay plays a recorded run as it was: it takes neither --record nor --autopilot";
        return std::nullopt;
    }
    // Both flags may be false, which leaves the choice between window and headless to the code
    // that runs the game; only asking for both is an error.
    if (o.headless && o.windowed) {
        error = "--headless and --window exclude each other";
        return std::nullopt;
    }
    return o;
}

}  // namespace app
