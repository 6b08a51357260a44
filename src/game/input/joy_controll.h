#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qm {
class UiText;
class SettingsStore;
}  // namespace qm

// The controls panel: shows the control help picture in the player's language and
// toggles the stored vibration option ("zhengdong": 0 on, 1 off).
class JoyControll final : public qm::Component {
    QM_COMPONENT(JoyControll)

public:
    // Help pictures, Chinese and English.
    qm::Ref<qm::GameObject> conC;
    qm::Ref<qm::GameObject> conE;
    // The vibration state label.
    qm::Ref<qm::UiText> text;

    void showTu();
    void zhendong();

    // The label for a vibration state in the label's language.
    static std::string VibrationLabel(bool a_Chinese, bool a_Off);

    void visitFields(qm::FieldVisitor& v) override;
    void onDisable() override;

private:
    int ReadInt(const char* a_Key, int a_Absent) const;
    void SetLabel(const std::string& a_Text);
};
