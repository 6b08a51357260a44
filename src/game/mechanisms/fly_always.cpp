/*
 * Holds data only: the bounds and the trail are filled in through the visited fields and read
 * through the SkyArea overrides, with no work per frame.
 */
#include "game/mechanisms/fly_always.h"

#include "engine/core/game_object.h"
#include "engine/data/field_visitor.h"

void flyAlways::visitFields(qm::FieldVisitor& v) {
    v.field("upPosY", upPosY, "Top of the sky area");
    v.field("DownPosY", DownPosY, "Bottom of the sky area");
    v.field("leftPos", leftPos, "Left edge of the sky area");
    v.field("rightPos", rightPos, "Right edge of the sky area");
    v.field("trail", trail, "Travels with the character during a sky flight");
    v.field("drawKuang", drawKuang, "Outline the area in the debug view");
}

// Null when no trail is assigned.
qm::GameObject* flyAlways::GetTrail() const { return trail.get(); }
