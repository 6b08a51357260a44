/*
 * Picks one of the two wordings by the world's language setting and writes it into the object's
 * text component; without that component nothing happens.
 */
#include "game/ui/wenzitiao.h"

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/ui/ui_text.h"
#include "game/ui/menu_settings.h"

void wenzitiao::visitFields(qm::FieldVisitor& v) {
    v.field("zhon", zhon, "Chinese wording");
    v.field("yinw", yinw, "English wording");
}

void wenzitiao::changeText() {
    if (qm::UiText* text = getComponent<qm::UiText>()) text->text = MenuSettings::chinese(world()) ? zhon : yinw;
}
