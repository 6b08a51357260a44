#include "game/control/control_registration.h"

#include <memory>

#include "engine/runtime/runtime_hooks.h"
#include "game/control/controller_trace.h"
#include "game/control/grounded_character_controller.h"
#include "game/control/hover_character_controller.h"

namespace {

// A controller authored in a data file starts from the designer defaults, as one added in
// an editor would; the file then sets what differs.
std::unique_ptr<qm::Component> createGroundedController() {
    auto controller = std::make_unique<GroundedCharacterController>();
    controller->Reset();
    return controller;
}

}  // namespace

void registerControl(qm::RuntimeHooks& hooks) {
    hooks.registry.add(GroundedCharacterController::kTypeName, &createGroundedController);
    hooks.registry.add<HoverCharacterController>();
    hooks.traceSources.push_back(&writeControllerTrace);
}
