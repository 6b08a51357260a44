#pragma once

namespace qm {
struct ScriptEventHandler;
}

// The input-script event {"place": [x, y]}: spawns the first character controller there
// (running module ended, velocity zero), so that a scripted run can start at any part of a
// course.
qm::ScriptEventHandler placeCharacterEvent();
