#pragma once

namespace qm {
class World;
}

// Adds the mechanisms to the debug view's shapes (F2): the sky area of every flyAlways
// whose drawKuang is set.
void addMechanismsDebugView(qm::World& world);
