#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qm {
class Routine;
class UiText;
}  // namespace qm

// The splash: after a second its texts fade in (0.008 alpha a frame), the menu's "Home"
// opens beneath it, the texts are held a second and fade out, then the background fades
// out and the splash object is deactivated. `a` is the phase: -1 at the start, 1 while a
// wait runs, 0 fading in, 2 fading the texts out, 3 fading the background, 4 done.
class LogoStart final : public qm::Component {
    QM_COMPONENT(LogoStart)

public:
    static constexpr float kAlphaStep = 0.008f;

    qm::Ref<qm::GameObject> logoBac;
    std::vector<qm::Ref<qm::UiText>> ImageLogo;
    int a = -1;

    void visitFields(qm::FieldVisitor& v) override;
    void update() override;

private:
    qm::Routine wait(int t);
    float firstAlpha() const;
    void setTextAlpha(float alpha);
};
