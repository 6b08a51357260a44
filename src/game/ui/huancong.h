#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qm {
class UiText;
}

// The animated loading text of the loading overlays: the base wording ("载入中" or
// "Loading") followed by 0, 1, 2 and 3 dots, one step every `Timedelay` seconds, round and
// round while the overlay is shown.
class huancong final : public qm::Component {
    QM_COMPONENT(huancong)

public:
    qm::Ref<qm::GameObject> huancongImage;
    qm::Ref<qm::UiText> loadText;
    std::string loadbasic;
    float Timedelay = 1.0f;
    float TimeTemp = 0.0f;
    int num = 0;

    void visitFields(qm::FieldVisitor& v) override;
    void onEnable() override;
    void update() override;

private:
    void setText(const std::string& text);
};
