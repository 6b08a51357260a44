#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/math/rect.h"

// An on-screen log: while enabled, every log message is queued as "<seconds since start> -
// <text>" and the last five are drawn at the bottom of the screen, oldest first. The queue
// is one for all instances and lasts for the whole run.
class Logger final : public qm::Component {
    QM_COMPONENT(Logger)

public:
    static constexpr std::size_t kMaxLines = 5;
    static constexpr float kAreaHeight = 140.0f;
    static constexpr float kLineHeight = 24.0f;

    // The queued lines, oldest first.
    static const std::deque<std::string>& Lines();
    static void Clear();
    // Queues one message received `a_Seconds` after start.
    static void Receive(float a_Seconds, std::string_view a_Text);
    // Where line `a_Index` (0 the oldest) is drawn on a screen of that size.
    static qm::Rect LineRect(int a_Index, float a_ScreenWidth, float a_ScreenHeight);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onGui() override;

private:
    void Unsubscribe();

    int m_ListenerId = 0;
};
