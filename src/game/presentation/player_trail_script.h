#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/math/vec3.h"
#include "engine/routine/routine.h"
#include "game/presentation/after_image_trail.h"

class SpriteAnimator;

// The after-image trail: every 0.06 s, while the character moves faster than 1, a copy of
// `renderClone` showing the sprite of the moment appears where the sprite stood 0.03 s
// before, and fades out by itself (its FadeScript). The copies wait for the quality levels
// that allow after-images. Sits on the sprite object, next to its SpriteRenderer. A copy
// that has faded out is used again for a later one, so a long run makes no new objects.
class PlayerTrailScript final : public AfterImageTrail {
    QM_COMPONENT(PlayerTrailScript)

public:
    qm::Ref<qm::GameObject> renderClone;
    qm::Ref<SpriteAnimator> spAni;
    // Parent of the copies; none puts them at the top of the scene, where they stay put.
    qm::Ref<qm::GameObject> fly;
    qm::Vec3 delayPos;

    // Makes a copy (when one is due) and (re)starts the timed chain that records the
    // position and makes the next copy.
    void PlayerTrail() override;

    // Copies made so far, showing or waiting to be used again.
    const std::vector<qm::Ref<qm::GameObject>>& GetCopies() const { return m_Copies; }

    void visitFields(qm::FieldVisitor& v) override;
    void start() override;
    void onEnable() override;
    void onDestroy() override;

private:
    void MakeClone();
    // A copy that has faded out (or the first free one), after putting away every faded one.
    qm::GameObject* FreeCopy();
    qm::Routine Chain();

    qm::RoutineHandle m_Chain;
    std::vector<qm::Ref<qm::GameObject>> m_Copies;
};
