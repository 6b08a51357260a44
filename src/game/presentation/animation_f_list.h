#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/routine/routine.h"

// A flip-book on its object's sprite: from start it steps back and forth through
// `SpriteList` (sprite names), one step every `SpeedOfChange` seconds (0.01 when 0); each
// end frame shows twice as it turns.
class AnimationFList final : public qm::Component {
    QM_COMPONENT(AnimationFList)

public:
    std::vector<std::string> SpriteList;
    float SpeedOfChange = 0.0f;
    int Current = 0;
    bool GoBack = false;

    // One step of the ping-pong: moves `Current`, or turns at an end.
    void Step();

    void visitFields(qm::FieldVisitor& v) override;
    void start() override;

private:
    qm::Routine Loop();
};
