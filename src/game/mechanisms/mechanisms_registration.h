#pragma once

namespace qm {
struct RuntimeHooks;
}

// The level mechanisms: switches and the machines they drive, the balance, the elevator
// door, turrets, force zones, springs, breakable walls, light chains and spinners.
void registerMechanisms(qm::RuntimeHooks& hooks);
