#pragma once

#include <cstdio>
#include <string_view>

#include "engine/log/log.h"

// While it lives, the game's log lines stay off stderr but its errors: a command's own
// verdict is the output, and a scene that does not load still says why.
class ErrorsOnlyLog {
public:
    ErrorsOnlyLog() : echo_(qm::Log::echoToStderr()) {
        qm::Log::setEchoToStderr(false);
        id_ = qm::Log::addListener([](qm::LogLevel level, std::string_view text) {
            if (level == qm::LogLevel::Error) std::fprintf(stderr, "error: %.*s\n", static_cast<int>(text.size()), text.data());
        });
    }
    ~ErrorsOnlyLog() {
        qm::Log::removeListener(id_);
        qm::Log::setEchoToStderr(echo_);
    }
    ErrorsOnlyLog(const ErrorsOnlyLog&) = delete;
    ErrorsOnlyLog& operator=(const ErrorsOnlyLog&) = delete;

private:
    bool echo_;
    int id_ = 0;
};
