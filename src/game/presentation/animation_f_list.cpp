/*
 * Plays a list of sprites back and forth in a routine begun by start. Each pass moves Current with
 * Step, shows that sprite and waits; the routine ends once it finds the list empty.
 */
#include "game/presentation/animation_f_list.h"

#include "engine/data/field_visitor.h"
#include "engine/render/sprite_renderer.h"

namespace {
constexpr float kShortestWait = 0.01f;
}

void AnimationFList::visitFields(qm::FieldVisitor& v) {
    v.field("SpriteList", SpriteList, "Sprite names, played forwards then backwards");
    v.field("SpeedOfChange", SpeedOfChange, "Seconds per frame; 0 means 0.01");
}

void AnimationFList::start() { startRoutine(Loop()); }

// Turning round takes a step that leaves Current alone, so the end frames last twice as long: with
// three sprites, going forwards from 0, the indexes run 1, 2, 2, 1, 0, 0, 1.
void AnimationFList::Step() {
    const int last = static_cast<int>(SpriteList.size()) - 1;
    if (!GoBack) {
        if (Current < last) ++Current;
        else GoBack = true;
    } else {
        if (Current > 0) --Current;
        else GoBack = false;
    }
}

qm::Routine AnimationFList::Loop() {
    while (!SpriteList.empty()) {
        Step();
        // Skips drawing when Current lies outside the list, as it can if the list gets shorter
        // during a wait.
        if (Current >= 0 && Current < static_cast<int>(SpriteList.size()))
            if (auto* sprite = getComponent<qm::SpriteRenderer>()) sprite->setSprite(SpriteList[Current]);
        co_await qm::WaitSeconds{SpeedOfChange == 0.0f ? kShortestWait : SpeedOfChange};
    }
}
