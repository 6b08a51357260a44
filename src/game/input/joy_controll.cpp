/*
 * Shows a help picture and a vibration label in Chinese or English, and flips the stored vibration
 * setting. Settings are read from the store on each call, not cached, so a language change shows
 * the next time a method runs.
 */
#include "game/input/joy_controll.h"

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/ui/ui_text.h"
#include "engine/settings/settings_store.h"

namespace {

// The stored value is inverted: 0 or absent means vibration is on, and showTu takes a nonzero
// value as off.
constexpr const char* kVibrationKey = "zhengdong";
constexpr const char* kLanguageKey = "language";
constexpr int kChinese = 1;

void show(const qm::Ref<qm::GameObject>& a_Picture, bool a_Visible) {
    if (qm::GameObject* picture = a_Picture.get()) picture->setActive(a_Visible);
}

}  // namespace

void JoyControll::visitFields(qm::FieldVisitor& v) {
    v.field("conC", conC, "Control help picture, Chinese");
    v.field("conE", conE, "Control help picture, English");
    v.field("text", text, "Label showing the vibration state");
}

int JoyControll::ReadInt(const char* a_Key, int a_Absent) const {
    const qm::SettingsStore* store = world().settings();
    // Without a store the caller's default is used, so the label can still be set.
    return store ? store->getInt(a_Key, a_Absent) : a_Absent;
}

void JoyControll::SetLabel(const std::string& a_Text) {
    if (qm::UiText* label = text.get()) label->text = a_Text;
}

std::string JoyControll::VibrationLabel(bool a_Chinese, bool a_Off) {
    if (a_Chinese) return a_Off ? "震动:关" : "震动:开";
    return a_Off ? "Vibration:OFF" : "Vibration:ON";
}

// The picture takes an absent language as English, the label as Chinese.
void JoyControll::showTu() {
    show(ReadInt(kLanguageKey, 0) == kChinese ? conC : conE, true);
    const int vibration = ReadInt(kVibrationKey, 0);
    SetLabel(VibrationLabel(ReadInt(kLanguageKey, kChinese) == kChinese, vibration != 0));
}

void JoyControll::zhendong() {
    const int before = ReadInt(kVibrationKey, 0);
    // Writes 0 for a stored 1 and 1 for anything else, so an absent value becomes 1 and the label
    // reads off.
    if (qm::SettingsStore* store = world().settings()) store->setInt(kVibrationKey, before == 1 ? 0 : 1);
    SetLabel(VibrationLabel(ReadInt(kLanguageKey, kChinese) == kChinese, before != 1));
}

void JoyControll::onDisable() {
    // showTu activates one picture without hiding the other, so both are hidden here whatever the
    // language is now.
    show(conC, false);
    show(conE, false);
}
