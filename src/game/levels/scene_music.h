#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/routine/routine.h"

namespace qm {
class AudioSource;
class FieldVisitor;
}

// What the rule objects of the played scenes share: the scene's music on the object's own
// sound source, each track looping five times (or played once) before the next, on game
// time, so the rotation holds while the game is paused.
class SceneMusic : public qm::Component {
public:
    static constexpr int kPlaysPerTrack = 5;

    qm::Ref<qm::AudioSource> BackAudio;
    int nowMusic = 0;
    std::vector<std::string> gameAudios;

    void playloopmusic(int i);
    void playmusic(int i);

protected:
    // The stored music volume on the object's sound source, the stored sound volume on the
    // listener, and track 0 looping.
    void startSceneMusic();
    void visitMusicFields(qm::FieldVisitor& v);

private:
    // Track i once (then the next) or looping (the next after five plays).
    void playTrack(int i, bool looping);
    qm::Routine nextTrack(float seconds, bool looping);
    int nextIndex() const;

    qm::RoutineHandle rotation_;
};
