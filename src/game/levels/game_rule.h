#pragma once

#include "engine/core/ref.h"
#include "game/levels/scene_music.h"

class InSceneLevelSwitcher;

// The rule object of a played scene, on the object named "GameRule": when the scene starts
// it finishes the hand-over from the menu, applies the stored volumes and brightness, and
// plays the scene's music, each track looping five times before the next.
class GameRule final : public SceneMusic {
    QM_COMPONENT(GameRule)

public:
    qm::Ref<InSceneLevelSwitcher> levelSwitcher;

    void visitFields(qm::FieldVisitor& v) override;
    void start() override;
};
