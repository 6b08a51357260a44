#pragma once

namespace qm {
class World;
}

// Adds the level flow to the debug view's shapes (F2): each level's bounds and start
// point (a circle of radius 0.5), and the trigger boxes marked with showKuang.
void addLevelsDebugView(qm::World& world);
