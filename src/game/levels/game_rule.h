#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"

namespace qm {
class AudioSource;
}

class InSceneLevelSwitcher;

// The rule object of a played scene, on the object named "GameRule": when the scene starts
// it finishes the hand-over from the menu, applies the stored volumes and brightness, and
// plays the scene's music, each track looping five times before the next.
class GameRule final : public qm::Component {
    QM_COMPONENT(GameRule)

public:
    static constexpr int kPlaysPerTrack = 5;

    qm::Ref<InSceneLevelSwitcher> levelSwitcher;
    qm::Ref<qm::AudioSource> BackAudio;
    int nowMusic = 0;
    std::vector<std::string> gameAudios;

    void playloopmusic(int i);
    void playmusic(int i);

    void visitFields(qm::FieldVisitor& v) override;
    void start() override;

private:
    // Track i once (then the next) or looping (the next after five plays).
    void playTrack(int i, bool looping);
    qm::Routine nextTrack(float seconds, bool looping);
    int nextIndex() const;

    qm::RoutineHandle rotation_;
};
