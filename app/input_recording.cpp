/*
 * Writes a run's input as text and turns such text back into frames that a platform can hand out.
 * InputRecorder puts down the header and scene at opening, then one block per frame. readRecording
 * parses the whole text into a Recording, which ReplayPlatform steps through by its index `next_`.
 * Writer and reader share the header and the table of kind names, so a change to either alters
 * what both accept.
 */
#include "app/input_recording.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace app {

namespace {

using Kind = engine::InputEvent::Kind;

constexpr const char* kHeader = "shape-carrier input 1";

struct KindName {
    Kind kind;
    const char* name;
};
// Serves both directions: nameOf looks up the word for a kind, readRecording the kind for a word.
// A kind without a row is written as "?", which the reader refuses, so a new kind needs a row
// here.
constexpr KindName kKinds[] = {
    {Kind::PointerDown, "down"},      {Kind::PointerMove, "move"},       {Kind::PointerUp, "up"},
    {Kind::KeyDown, "keydown"},       {Kind::KeyUp, "keyup"},            {Kind::FocusLost, "focuslost"},
    {Kind::FocusGained, "focusgained"}, {Kind::Quit, "quit"},
};

const char* nameOf(Kind k) {
    for (auto& e : kKinds)
        if (e.kind == k) return e.name;
    return "?";
}

// strtof reads the hexadecimal form the recorder writes as well as plain decimals. The token must
// be used up to its last character, and infinities and NaN are refused.
bool readFloat(const std::string& token, float& out) {
    char* end = nullptr;
    out = std::strtof(token.c_str(), &end);
    return !token.empty() && end == token.c_str() + token.size() && std::isfinite(out);
}

// A number too large for long long comes back from strtoll as its largest or smallest value, which
// the callers' narrow ranges reject. `out` is left alone on failure.
bool readInt(const std::string& token, long long lo, long long hi, int& out) {
    char* end = nullptr;
    long long v = std::strtoll(token.c_str(), &end, 10);
    if (token.empty() || end != token.c_str() + token.size() || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

std::unique_ptr<InputRecorder> InputRecorder::open(const std::string& path, int scene, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        error = "cannot write the recording " + path;
        return nullptr;
    }
    std::fprintf(f, "%s\nscene %d\n", kHeader, scene);
    // The constructor is private, which std::make_unique could not reach. It gets only a file that
    // opened, so the destructor can close it without a test.
    return std::unique_ptr<InputRecorder>(new InputRecorder(f));
}

InputRecorder::~InputRecorder() { std::fclose(file_); }

void InputRecorder::frame(float dt, glm::ivec2 size, const std::vector<engine::InputEvent>& events) {
    // %a takes a double, and widening a float to double is exact, so no bit is lost. The event
    // count comes first because the reader uses it to know how many lines belong to the frame.
    std::fprintf(file_, "frame %a %d %d %zu\n", static_cast<double>(dt), size.x, size.y, events.size());
    for (auto& e : events)
        std::fprintf(file_, "%s %d %a %a %d\n", nameOf(e.kind), e.pointer, static_cast<double>(e.position.x),
                     static_cast<double>(e.position.y), e.key);
    std::fflush(file_);
}

std::optional<Recording> readRecording(const std::string& text, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    auto bad = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    // Blank lines count towards the line number and give an empty token list.
    auto next = [&](std::vector<std::string>& tokens) {
        if (!std::getline(in, line)) return false;
        ++lineNo;
        tokens.clear();
        std::istringstream words(line);
        for (std::string w; words >> w;) tokens.push_back(w);
        return true;
    };
    std::vector<std::string> t;
    // The header is compared as a whole line, not by words, so even a trailing space makes it
    // fail.
    if (!std::getline(in, line) || line != kHeader) {
        lineNo = 1;
        return bad(std::string("not an input recording (it starts with \"") + kHeader + "\")");
    }
    ++lineNo;
    Recording rec;
    if (!next(t) || t.size() != 2 || t[0] != "scene" || !readInt(t[1], 0, 1 << 20, rec.scene))
        return bad("expected \"scene INDEX\"");
    while (next(t)) {
        // Blank lines may stand between frames; inside a frame they count as a malformed event.
        if (t.empty()) continue;
        RecordedFrame f;
        int count = 0;
        // The token count is tested first, so the later indexes stay within the list.
        if (t.size() != 5 || t[0] != "frame" || !readFloat(t[1], f.dt) || f.dt < 0.0f ||
            !readInt(t[2], 0, 1 << 16, f.size.x) || !readInt(t[3], 0, 1 << 16, f.size.y) ||
            !readInt(t[4], 0, static_cast<long long>(kMaxRecordedEvents), count))
            return bad("expected \"frame SECONDS WIDTH HEIGHT EVENTS\" with at most " +
                       std::to_string(kMaxRecordedEvents) + " events");
        for (int i = 0; i < count; ++i) {
            if (!next(t)) return bad("the recording ends inside a frame");
            engine::InputEvent e;
            const KindName* kind = nullptr;
            for (auto& k : kKinds)
                if (!t.empty() && t[0] == k.name) kind = &k;
            if (!kind || t.size() != 5 || !readInt(t[1], -1000000, 1000000, e.pointer) ||
                !readFloat(t[2], e.position.x) || !readFloat(t[3], e.position.y) ||
                !readInt(t[4], -1000000, 1000000, e.key))
                return bad("expected \"KIND POINTER X Y KEY\"");
            e.kind = kind->kind;
            f.events.push_back(e);
        }
        rec.frames.push_back(std::move(f));
    }
    return rec;
}

// Appends to `out` without clearing it. Moving `next_` on here makes frameTime and screenSize
// answer for the frame just handed out: after the first poll `next_` is 1 and they read frame 0.
bool ReplayPlatform::pollEvents(std::vector<engine::InputEvent>& out) {
    if (next_ >= recording_.frames.size()) return false;
    const auto& f = recording_.frames[next_++];
    out.insert(out.end(), f.events.begin(), f.events.end());
    return true;
}

float ReplayPlatform::frameTime() { return next_ > 0 ? recording_.frames[next_ - 1].dt : 0.0f; }

glm::ivec2 ReplayPlatform::screenSize() const {
    // Before the first poll there is no current frame, so a fixed size stands in; after the end
    // the last frame's size remains.
    return next_ > 0 ? recording_.frames[next_ - 1].size : glm::ivec2(1280, 720);
}

}  // namespace app
