/*
 * Registers a log listener for the object's lifetime and stores a copy of each line in arrival
 * order, which the queries then scan from the front.
 */
#include "engine/log/log_capture.h"

namespace qm {

LogCapture::LogCapture() {
    // The listener keeps this object's address, so the destructor must unregister it and the
    // object must stay where it is.
    id_ = Log::addListener([this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
}

LogCapture::~LogCapture() { Log::removeListener(id_); }

bool LogCapture::contains(LogLevel level, const std::string& text) const {
    for (const auto& l : lines_)
        if (l.level == level && l.text == text) return true;
    return false;
}

bool LogCapture::containsPrefix(LogLevel level, const std::string& prefix) const {
    for (const auto& l : lines_)
        if (l.level == level && l.text.rfind(prefix, 0) == 0) return true;
    return false;
}

int LogCapture::count(LogLevel level) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.level == level) ++n;
    return n;
}

}  // namespace qm
