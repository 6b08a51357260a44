/*
 * Runs the splash as a small state machine: update acts on `a` once a frame, and wait moves `a` on
 * after a pause. The texts fade by changing the first one's alpha and copying its colour to the
 * others, so ImageLogo's first entry is the clock for the whole list. Once the background is gone
 * too, the object deactivates itself.
 */
#include "game/ui/logo_start.h"

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/routine/routine.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/ui/main_menu_manager.h"

void LogoStart::visitFields(qm::FieldVisitor& v) {
    v.field("logoBac", logoBac, "object with the splash background image");
    v.field("ImageLogo", ImageLogo, "splash texts; the first one drives the fade");
    v.field("a", a);
}

qm::Routine LogoStart::wait(int t) {
    // While `a` is 1 no branch of update applies, so the splash rests; after the second, wait(-1)
    // gives 0 and wait(1) gives 2.
    a = 1;
    co_await qm::WaitSeconds{1.0f};
    a = t + 1;
}

float LogoStart::firstAlpha() const {
    const qm::UiText* first = ImageLogo.empty() ? nullptr : ImageLogo.front().get();
    return first ? first->color.a : 0.0f;
}

void LogoStart::setTextAlpha(float alpha) {
    const qm::UiText* first = ImageLogo.empty() ? nullptr : ImageLogo.front().get();
    if (!first) return;
    // The whole colour is copied, not just the alpha, so the texts end up with the first one's
    // tint.
    const qm::Color c = first->color.withAlpha(alpha);
    for (const auto& t : ImageLogo)
        if (qm::UiText* text = t.get()) text->color = c;
}

void LogoStart::update() {
    if (a < 0) startRoutine(wait(-1));
    if (firstAlpha() < 1.0f && a == 0) {
        setTextAlpha(firstAlpha() + kAlphaStep);
        return;
    }
    if (a <= 0) {
        startRoutine(wait(1));
        if (MainMenuManager* menu = MainMenuManager::menu.get()) menu->OpenPanelByName("Home");
    }
    if (a == 2) {
        if (firstAlpha() > 0.0f) {
            setTextAlpha(firstAlpha() - kAlphaStep);
            return;
        }
        a = 3;
    }
    if (a == 3) {
        qm::UiImage* background = logoBac ? logoBac->getComponent<qm::UiImage>() : nullptr;
        if (background && background->color.a > 0.0f) {
            background->color.a -= kAlphaStep;
            return;
        }
        gameObject().setActive(false);
        a = 4;
    }
}
