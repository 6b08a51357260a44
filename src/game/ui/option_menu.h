#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"

namespace qm {
class AudioSource;
class OnScreenJoystick;
class Routine;
class UiSlider;
class UiText;
}  // namespace qm

class wenzitiao;

// The options, on the game manager's object: loads every stored option when the menu
// starts and applies it (language of every switchable text, volumes, brightness, the
// quality label, screen mode and resolution, the joystick's look), and stores a new value
// each time the player changes one through the option panels.
class optionMenu final : public qm::Component {
    QM_COMPONENT(optionMenu)

public:
    int screen = 0;
    int resolution = 0;
    qm::Ref<qm::UiText> resolution_text;
    std::vector<int> resoultions{1920, 1080};
    std::vector<int> winresoultions{1280, 720};
    bool changeRe = false;
    int quality = 0;
    qm::Ref<qm::UiText> quality_text;
    float brightness = 0.0f;
    qm::Ref<qm::UiSlider> brightness_slider;
    float music = 0.0f;
    qm::Ref<qm::UiSlider> music_slider;
    float sound = 0.0f;
    qm::Ref<qm::UiSlider> sound_slider;
    int language = 0;
    qm::Ref<qm::UiText> lan_text;
    qm::Ref<qm::AudioSource> bacAudios;
    qm::Ref<qm::AudioSource> Audios;
    std::string audioclip;
    std::vector<std::string> audios;
    qm::Ref<qm::GameObject> Dropdown;
    std::vector<qm::Ref<wenzitiao>> wenziObject;
    qm::Ref<qm::OnScreenJoystick> joyBackImage;
    qm::Ref<qm::OnScreenJoystick> joyImage;
    bool joyHide = false;
    qm::Ref<qm::UiText> joyText;
    qm::Color tempcolor;

    void game_Language();
    void game_togglescreen();
    void game_toggleresolution();
    void gfx_textureQuality();
    void game_Music();
    void game_Sound();
    void game_Bri();
    void setJoyImage();
    void changecolor(qm::UiText* text);
    void bofang();
    void buttonSound(int i);
    // Loads and applies every stored option.
    void game_setDefaults();

    // The quality label for a stored level: "低"/"Low", "中"/"Medium", "高"/"High"; empty for
    // any other level.
    static std::string QualityLabel(int level, bool chinese);
    static std::string JoystickLabel(bool shown, bool chinese);
    // The next level of the quality cycle 0 -> 2 -> 6 -> 0.
    static int NextQuality(int level);

    void visitFields(qm::FieldVisitor& v) override;
    void start() override;
    void lateUpdate() override;

private:
    qm::Routine loadAtEndOfFrame();
    qm::Routine centreWindow();
    void gatherTexts();
    void applyLanguage();
    void refreshQualityLabel();
    void applyJoystickLook();
    void applyResolution();
};
