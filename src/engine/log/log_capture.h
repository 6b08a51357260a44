#pragma once

#include <string>
#include <vector>

#include "engine/log/log.h"

namespace qm {

// Records every log line while it lives; used by tests and the on-screen log.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& lines() const { return lines_; }
    bool contains(LogLevel level, const std::string& text) const;
    bool containsPrefix(LogLevel level, const std::string& prefix) const;
    int count(LogLevel level) const;
    void clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    int id_ = 0;
};

}  // namespace qm
