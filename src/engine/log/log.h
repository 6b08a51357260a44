#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qm {

enum class LogLevel { Info, Warning, Error };

// "info", "warning" or "error": the prefix used on stderr and in log files.
const char* logLevelName(LogLevel level);

// The engine's log. Lines go to stderr (unless muted) and to every listener.
// Texts are UTF-8 and passed through untouched, so tests can compare exact lines.
class Log {
public:
    using Listener = std::function<void(LogLevel, std::string_view)>;

    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }
    static void write(LogLevel level, std::string_view text);

    // Returns an id for removeListener.
    static int addListener(Listener listener);
    static void removeListener(int id);

    // Stops copying lines to stderr (the headless runner and tests turn it off).
    static void setEchoToStderr(bool echo);
    static bool echoToStderr();
};

}  // namespace qm
