/*
 * Exposes the flag for the trigger box's debug outline as a data field.
 */
#include "game/levels/show_kuang.h"

#include "engine/data/field_visitor.h"

void showKuang::visitFields(qm::FieldVisitor& v) { v.field("drawKuang", drawKuang, "Outline the trigger box in the debug view"); }
