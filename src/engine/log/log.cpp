#include "engine/log/log.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace qm {

namespace {

struct LogSinks {
    struct Entry {
        int id;
        Log::Listener listener;
    };
    std::vector<Entry> listeners;
    int nextId = 1;
    bool echo = true;
};

// The log is the one process-wide sink: every world and tool writes to the same place.
LogSinks& sinks() {
    static LogSinks instance;
    return instance;
}

}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::write(LogLevel level, std::string_view text) {
    LogSinks& s = sinks();
    if (s.echo) {
        std::fprintf(stderr, "%s: %.*s\n", logLevelName(level), static_cast<int>(text.size()), text.data());
    }
    // Copy so a listener may add or remove listeners while being called.
    auto snapshot = s.listeners;
    for (auto& entry : snapshot) entry.listener(level, text);
}

int Log::addListener(Listener listener) {
    LogSinks& s = sinks();
    int id = s.nextId++;
    s.listeners.push_back({id, std::move(listener)});
    return id;
}

void Log::removeListener(int id) {
    auto& list = sinks().listeners;
    std::erase_if(list, [id](const LogSinks::Entry& e) { return e.id == id; });
}

void Log::setEchoToStderr(bool echo) { sinks().echo = echo; }
bool Log::echoToStderr() { return sinks().echo; }

}  // namespace qm
