// The application log: info, warning and error lines with an optional context object.
// Lines go to the sinks; the default sink writes to standard error. Tests capture lines.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
    std::string context;  // path of the context object, or ""
};

const char* toString(LogLevel level);

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    Log();
    void info(std::string_view text, const Object* context = nullptr) { write(LogLevel::Info, text, context); }
    void warning(std::string_view text, const Object* context = nullptr) { write(LogLevel::Warning, text, context); }
    void error(std::string_view text, const Object* context = nullptr) { write(LogLevel::Error, text, context); }
    void write(LogLevel level, std::string_view text, const Object* context);

    /// Replaces every sink by `sink` (null: drop every line).
    void setSink(Sink sink);
    void addSink(Sink sink);
    /// Keeps every line in memory from now on (tests), and stops the standard-error sink.
    void capture();
    const std::vector<LogLine>& captured() const { return captured_; }
    /// Number of captured lines with exactly this text.
    int count(std::string_view text) const;
    void clearCaptured() { captured_.clear(); }

private:
    std::vector<Sink> sinks_;
    std::vector<LogLine> captured_;
    bool capturing_ = false;
};

}  // namespace engine
