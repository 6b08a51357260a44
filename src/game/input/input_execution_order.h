#pragma once

#include "game/collision/execution_order.h"

// The per-step input latches run before the character controller reads them, so a press
// latched in a step is used in that same step.
namespace InputExecutionOrder {

inline constexpr int kInputLatch = CollisionExecutionOrder::kCharacterController - 20;

}  // namespace InputExecutionOrder
