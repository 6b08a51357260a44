/*
 * Animates a loading text by adding a dot per step and going back to the base wording. Enabling
 * restarts the cycle and picks the wording again, so a language change shows the next time.
 */
#include "game/ui/huancong.h"

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/ui/ui_text.h"
#include "game/ui/menu_settings.h"

void huancong::visitFields(qm::FieldVisitor& v) {
    v.field("huancongImage", huancongImage);
    v.field("loadText", loadText, "the text that animates");
    v.field("Timedelay", Timedelay, "seconds per step");
}

void huancong::setText(const std::string& text) {
    if (qm::UiText* t = loadText.get()) t->text = text;
}

void huancong::onEnable() {
    loadbasic = MenuSettings::chinese(world()) ? "载入中" : "Loading";
    setText(loadbasic);
    // The first dot comes one step after the overlay appears, not at once.
    TimeTemp = time().time();
    num = 0;
}

void huancong::update() {
    const float now = time().time();
    if (now <= TimeTemp + Timedelay) return;
    ++num;
    if (qm::UiText* t = loadText.get()) t->text += ".";
    TimeTemp = now;
    // The fourth step adds a fourth dot and removes it within the same update, so at most three
    // are seen.
    if (num >= 4) {
        setText(loadbasic);
        num = 0;
    }
}
