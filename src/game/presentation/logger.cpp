/*
 * Collects log messages in one shared queue and draws them as on-screen labels. Each enabled
 * instance registers a log listener, but only the one at the front of Listening() passes messages
 * to Receive, which formats, appends and trims. When that instance is disabled it leaves the list,
 * and the next one takes over the queuing.
 */
#include "game/presentation/logger.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/platform/screen.h"
#include "engine/render/gui.h"

namespace {

// Built at first use, so the queue exists however early the first message arrives.
std::deque<std::string>& Queue() {
    static std::deque<std::string> queue;
    return queue;
}

// Enabled instances in the order they were enabled; the first one queues, so a message is
// queued once however many overlays are on.
std::vector<const Logger*>& Listening() {
    static std::vector<const Logger*> listening;
    return listening;
}

// to_chars writes no terminating zero, so the returned end pointer sets the length of the string.
std::string SecondsText(float a_Seconds) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, a_Seconds);
    return std::string(buffer, result.ptr);
}

}  // namespace

const std::deque<std::string>& Logger::Lines() { return Queue(); }

void Logger::Clear() { Queue().clear(); }

void Logger::Receive(float a_Seconds, std::string_view a_Text) {
    std::deque<std::string>& queue = Queue();
    queue.push_back(SecondsText(a_Seconds) + " - " + std::string(a_Text));
    while (queue.size() > kMaxLines) queue.pop_front();
}

qm::Rect Logger::LineRect(int a_Index, float a_ScreenWidth, float a_ScreenHeight) {
    return {0.0f, a_ScreenHeight - kAreaHeight + a_Index * kLineHeight, a_ScreenWidth, kLineHeight};
}

void Logger::onEnable() {
    Listening().push_back(this);
    m_ListenerId = qm::Log::addListener([this](qm::LogLevel, std::string_view a_Text) {
        if (!Listening().empty() && Listening().front() == this) Receive(time().realtimeSinceStartup(), a_Text);
    });
}

void Logger::onDisable() { Unsubscribe(); }

void Logger::onDestroy() { Unsubscribe(); }

// Reached from both onDisable and onDestroy, so a second call has to do nothing: the id is 0 by
// then and the list no longer holds this instance.
void Logger::Unsubscribe() {
    if (m_ListenerId) qm::Log::removeListener(m_ListenerId);
    m_ListenerId = 0;
    std::erase(Listening(), this);
}

void Logger::onGui() {
    const qm::Screen& screen = qm::Screen::of(world());
    const float width = static_cast<float>(screen.width());
    const float height = static_cast<float>(screen.height());
    int index = 0;
    for (const std::string& line : Queue()) qm::Gui::label(LineRect(index++, width, height), line);
}
