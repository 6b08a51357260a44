#pragma once

#include <string>

#include "engine/core/component.h"

namespace qm {

class World;

// A short notice of the game services ("Achievement unlocked" and its title): fades in,
// stays, fades out on real time (a paused game still shows it), then removes itself.
class ServicePopup final : public Component {
    QM_COMPONENT(ServicePopup)

public:
    static constexpr float kFadeSeconds = 0.3f;
    static constexpr float kShowSeconds = 3.5f;
    // Canvas units between the popup and the top or bottom edge.
    static constexpr float kEdgeMargin = 96.0f;

    // Placed by `gravity` (see PopupGravity) on a canvas of its own.
    static ServicePopup& show(World& world, const std::string& heading, const std::string& text, int gravity);

    const std::string& text() const { return text_; }

    void start() override;
    void update() override;

private:
    std::string text_;
    double shownAt_ = 0.0;
};

}  // namespace qm
