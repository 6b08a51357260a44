#pragma once

#include <string>

#include "engine/core/component.h"

// A text of the menus in both languages: shows `zhon` when the stored "language" is 1
// (Chinese), else `yinw`, on the UI text of its object.
class wenzitiao final : public qm::Component {
    QM_COMPONENT(wenzitiao)

public:
    std::string zhon;
    std::string yinw;

    void changeText();

    void visitFields(qm::FieldVisitor& v) override;
};
