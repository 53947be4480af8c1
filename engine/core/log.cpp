/*
 * Builds one LogLine per message, keeps a copy while capturing and hands it to each sink in the
 * order they were added. The context object is reduced to its path at once, so a stored line does
 * not depend on the object's lifetime.
 */
#include "engine/core/log.h"

#include <cstdio>

#include "engine/core/object.h"

namespace engine {

const char* toString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

Log::Log() {
    sinks_.push_back([](const LogLine& l) {
        if (l.context.empty())
            std::fprintf(stderr, "[%s] %s\n", toString(l.level), l.text.c_str());
        else
            std::fprintf(stderr, "[%s] %s (%s)\n", toString(l.level), l.text.c_str(), l.context.c_str());
    });
}

void Log::write(LogLevel level, std::string_view text, const Object* context) {
    LogLine line{level, std::string(text), context ? context->path() : std::string()};
    if (capturing_) captured_.push_back(line);
    for (auto& s : sinks_) s(line);
}

void Log::setSink(Sink sink) {
    sinks_.clear();
    // Calling an empty std::function throws, so a null sink leaves the list empty instead.
    if (sink) sinks_.push_back(std::move(sink));
}

void Log::addSink(Sink sink) { sinks_.push_back(std::move(sink)); }

void Log::capture() {
    // Sinks added after this call still receive lines.
    capturing_ = true;
    sinks_.clear();
}

int Log::count(std::string_view text) const {
    int n = 0;
    for (auto& l : captured_)
        if (l.text == text) ++n;
    return n;
}

}  // namespace engine
