/*
 * Holds the player's options in fields and passes them on to screen, sound, joystick and labels.
 * start collects the switchable texts, and game_setDefaults fills the fields from the store at the
 * end of that frame; later the option handlers change a field, store it and apply it. Screen
 * changes take a detour: they set changeRe, and lateUpdate applies them. Labels take language and
 * quality from the store, not from the fields, so a new value must be stored before its label is
 * refreshed.
 */
#include "game/ui/option_menu.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/input/on_screen_joystick.h"
#include "engine/log/log.h"
#include "engine/platform/screen.h"
#include "engine/render/quality_settings.h"
#include "engine/routine/routine.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_text.h"
#include "game/levels/the_manager.h"
#include "game/levels/we.h"
#include "game/ui/brightness_control.h"
#include "game/ui/main_menu_manager.h"
#include "game/ui/menu_settings.h"
#include "game/ui/panel_instance.h"
#include "game/ui/wenzitiao.h"
#include "game/ui/window_mod.h"

namespace {

const qm::Color kYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};

}  // namespace

void optionMenu::visitFields(qm::FieldVisitor& v) {
    v.field("resolution_text", resolution_text);
    v.field("resoultions", resoultions, "full-screen width and height");
    v.field("winresoultions", winresoultions, "windowed width and height");
    v.field("quality_text", quality_text);
    v.field("brightness_slider", brightness_slider);
    v.field("music_slider", music_slider);
    v.field("sound_slider", sound_slider);
    v.field("lan_text", lan_text);
    v.field("bacAudios", bacAudios, "music source whose volume follows the music option");
    v.field("Audios", Audios, "plays the interface sounds");
    v.field("audioclip", audioclip, "sample sound played by bofang");
    v.field("audios", audios, "button sounds by index");
    v.field("Dropdown", Dropdown);
    v.field("joyBackImage", joyBackImage, "the on-screen joystick's base");
    v.field("joyImage", joyImage, "the on-screen joystick's knob");
    v.field("joyText", joyText, "joystick option label");
}

// --- start ---------------------------------------------------------------------------------

void optionMenu::start() {
    gatherTexts();
    startRoutine(loadAtEndOfFrame());
}

void optionMenu::gatherTexts() {
    // Needs MainMenuManager::menu, which is set in that class's start; without it the list stays
    // empty and a change of language reaches no wenzitiao text.
    MainMenuManager* menu = MainMenuManager::menu.get();
    if (!menu) return;
    for (const auto& p : menu->Pages)
        if (PanelInstance* page = p.get())
            for (wenzitiao* t : page->gameObject().getComponentsInChildren<wenzitiao>(true)) wenziObject.emplace_back(t);
}

qm::Routine optionMenu::loadAtEndOfFrame() {
    co_await qm::EndOfFrame{};
    game_setDefaults();
}

void optionMenu::game_setDefaults() {
    qm::World& w = world();
    language = MenuSettings::readInt(w, MenuSettings::kLanguage, 0);
    // A value out of range falls back to the default, so a stored music of 7 reaches the slider
    // and the source as 1.0. The language needs no range, as MenuSettings::chinese just tests for
    // 1.
    screen = MenuSettings::readIntIn(w, MenuSettings::kScreen, 1, 0, 1);
    brightness = MenuSettings::readFloatIn(w, MenuSettings::kBrightness, 1.0f, 0.0f, 3.0f);
    music = MenuSettings::readFloatIn(w, MenuSettings::kMusic, 1.0f, 0.0f, 1.0f);
    sound = MenuSettings::readFloatIn(w, MenuSettings::kSound, 1.0f, 0.0f, 1.0f);
    joyHide = MenuSettings::readInt(w, MenuSettings::kJoy, 0) != 0;
    applyJoystickLook();
    applyLanguage();
    changeRe = true;
    if (qm::UiSlider* s = music_slider.get()) s->setValue(music);
    if (qm::AudioSource* a = bacAudios.get()) a->volume = music;
    if (qm::UiSlider* s = sound_slider.get()) s->setValue(sound);
    qm::AudioSystem::of(w).setListenerVolume(sound);
    if (qm::UiSlider* s = brightness_slider.get()) s->setValue(brightness);
    refreshQualityLabel();
    applyResolution();
}

// --- language and labels -------------------------------------------------------------------

void optionMenu::applyLanguage() {
    for (const auto& t : wenziObject)
        if (wenzitiao* text = t.get()) text->changeText();
    refreshQualityLabel();
}

std::string optionMenu::QualityLabel(int level, bool chinese) {
    switch (level) {
        case 0: return chinese ? "低" : "Low";
        case 2: return chinese ? "中" : "Medium";
        case 6: return chinese ? "高" : "High";
        default: return {};
    }
}

void optionMenu::refreshQualityLabel() {
    const std::string label =
        QualityLabel(MenuSettings::readInt(world(), MenuSettings::kQuality, 0), MenuSettings::chinese(world()));
    // Levels other than 0, 2 and 6 have no label: the text keeps what it showed and the log gets a
    // line.
    if (label.empty()) {
        qm::Log::info("错误");
        return;
    }
    if (qm::UiText* t = quality_text.get()) t->text = label;
}

void optionMenu::game_Language() {
    language = language == 0 ? 1 : 0;
    MenuSettings::writeInt(world(), MenuSettings::kLanguage, language);
    applyLanguage();
}

// --- quality, screen and resolution --------------------------------------------------------

int optionMenu::NextQuality(int level) {
    // Anything but 0 or 2 goes to 0, so a level outside the cycle, such as 4, enters it again
    // there.
    if (level == 0) return 2;
    if (level == 2) return 6;
    return 0;
}

void optionMenu::gfx_textureQuality() {
    quality = NextQuality(quality);
    qm::QualitySettings::of(world()).setLevel(quality, true);
    // Stored before the refresh, since refreshQualityLabel reads the level from the store.
    MenuSettings::writeInt(world(), MenuSettings::kQuality, quality);
    refreshQualityLabel();
}

void optionMenu::game_togglescreen() {
    screen = screen == 0 ? 1 : 0;
    changeRe = true;
    MenuSettings::writeInt(world(), MenuSettings::kScreen, screen);
}

void optionMenu::game_toggleresolution() {
    // Full screen moves the index through 0 to 5: 4 becomes 5, and 5 is above 4 and wraps to 0. In
    // a window it stays as it is and is stored again.
    if (screen == 1) resolution = resolution > 4 ? 0 : resolution + 1;
    changeRe = true;
    MenuSettings::writeInt(world(), MenuSettings::kResolution, resolution);
}

void optionMenu::lateUpdate() {
    // Several changes in one frame lead to one mode switch, as applyResolution clears the flag.
    if (changeRe) applyResolution();
}

void optionMenu::applyResolution() {
    const bool full = screen == 1;
    const std::vector<int>& size = full ? resoultions : winresoultions;
    // The first two entries are width and height; a missing one falls back to 1280 or 720. Full
    // screen with {1920, 1080} gives the label "1920 x 1080".
    const int w = size.size() > 0 ? size[0] : 1280;
    const int h = size.size() > 1 ? size[1] : 720;
    qm::Screen::of(world()).setResolution(w, h, full);
    if (!full) startRoutine(centreWindow());
    changeRe = false;
    if (qm::UiText* t = resolution_text.get()) t->text = std::to_string(w) + " x " + std::to_string(h);
}

qm::Routine optionMenu::centreWindow() {
    // A wait in real time, as the options can be changed while the pause holds the time scale at
    // 0.
    co_await qm::WaitRealSeconds{0.01f};
    WindowMod::Juzhong(world(), 1280, 720);
}

// --- volumes and brightness ----------------------------------------------------------------

void optionMenu::game_Music() {
    if (qm::UiSlider* s = music_slider.get()) music = s->value();
    MenuSettings::writeFloat(world(), MenuSettings::kMusic, music);
    if (qm::AudioSource* a = bacAudios.get()) a->volume = music;
    // The running scene's rule object may carry an audio source too; it follows the same option,
    // so a change made during a pause holds when play goes on.
    if (theManager* manager = We::theM.get())
        if (qm::GameObject* rule = manager->gameRule.get())
            if (qm::AudioSource* a = rule->getComponent<qm::AudioSource>()) a->volume = music;
}

void optionMenu::game_Sound() {
    if (qm::UiSlider* s = sound_slider.get()) sound = s->value();
    MenuSettings::writeFloat(world(), MenuSettings::kSound, sound);
    qm::AudioSystem::of(world()).setListenerVolume(sound);
}

void optionMenu::game_Bri() {
    // The slider wins over the field. That counts when MainMenuManager::applyBrightness calls this
    // with no change by the player: the slider's value is stored and applied again.
    if (qm::UiSlider* s = brightness_slider.get()) brightness = s->value();
    MenuSettings::writeFloat(world(), MenuSettings::kBrightness, brightness);
    BrightnessControl::apply(world(), brightness);
}

// --- joystick, colours and sounds ----------------------------------------------------------

std::string optionMenu::JoystickLabel(bool shown, bool chinese) {
    if (chinese) return shown ? "摇杆:开" : "摇杆:关";
    return shown ? "JoyStick:On" : "JoyStick:Off";
}

void optionMenu::applyJoystickLook() {
    qm::OnScreenJoystick* base = joyBackImage.get();
    tempcolor = base ? base->color : qm::Color::white();
    // 225, not 225/255: the joystick renders fully opaque.
    tempcolor.a = joyHide ? 0.0f : 225.0f;
    if (base) base->color = tempcolor;
    if (qm::OnScreenJoystick* knob = joyImage.get()) knob->color = tempcolor;
    if (qm::UiText* t = joyText.get()) t->text = JoystickLabel(!joyHide, MenuSettings::chinese(world()));
}

void optionMenu::setJoyImage() {
    // Writes the opposite of the present state and reads it back; 1 under "joy" means hidden. With
    // joyHide true it stores 0, 0 != 0 is false, and the joystick shows. With no store the read
    // gives 0, so it stays shown.
    MenuSettings::writeInt(world(), MenuSettings::kJoy, joyHide ? 0 : 1);
    joyHide = MenuSettings::readInt(world(), MenuSettings::kJoy, 0) != 0;
    applyJoystickLook();
}

void optionMenu::changecolor(qm::UiText* text) {
    if (!text) return;
    text->color = text->color == qm::Color::white() ? kYellow : qm::Color::white();
}

void optionMenu::bofang() {
    if (qm::AudioSource* a = Audios.get(); a && !audioclip.empty())
        a->playOneShot(qm::AudioSystem::of(world()).library().find(audioclip));
}

void optionMenu::buttonSound(int i) {
    qm::AudioSource* a = Audios.get();
    // An index without an entry in `audios` is ignored, so callers need not know how many sounds
    // are set.
    if (!a || i < 0 || i >= static_cast<int>(audios.size())) return;
    a->playOneShot(qm::AudioSystem::of(world()).library().find(audios[static_cast<std::size_t>(i)]));
}
