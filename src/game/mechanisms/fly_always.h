#pragma once

#include "engine/core/ref.h"
#include "game/levels/sky_area.h"

// The bounds of the sky area in which the opening and closing sky flights take place, and
// the object that travels with the character during a flight. With `drawKuang` the debug
// view outlines the area.
class flyAlways final : public SkyArea {
    QM_COMPONENT(flyAlways)

public:
    float upPosY = 0.0f;
    float DownPosY = 0.0f;
    float leftPos = 0.0f;
    float rightPos = 0.0f;
    qm::Ref<qm::GameObject> trail;
    bool drawKuang = true;

    float getSkyUp() const override { return upPosY; }
    float getSkyDown() const override { return DownPosY; }
    float getSkyRight() const override { return rightPos; }
    qm::GameObject* GetTrail() const override;

    void visitFields(qm::FieldVisitor& v) override;
};
