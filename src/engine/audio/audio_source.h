#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qm {

class AudioClip;
class AudioSystem;
class FieldVisitor;

// Plays a clip, once or looping, at a volume. Scene data names the clip ("clip":
// "music_menu"); code may also set one directly. With playOnAwake the source starts when it
// becomes enabled; disabling it stops it. Playing state and time follow the world's real
// frame clock whether or not a sound device is open.
class AudioSource : public Component {
    QM_COMPONENT(AudioSource)

public:
    std::string clipName;  // looked up in the world's AudioLibrary
    float volume = 1.0f;   // 0..1
    bool loop = false;
    bool playOnAwake = false;

    // The clip to play; resolves clipName on first use. Null when none.
    AudioClip* clip();
    void setClip(AudioClip* clip);

    // From the start (restarts when already playing). Nothing happens without a clip.
    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    // Seconds into the clip.
    float time() const { return static_cast<float>(time_); }
    // Plays a clip over whatever the source plays, at volume × volumeScale; stop() ends it.
    void playOneShot(AudioClip* clip, float volumeScale = 1.0f);

    void visitFields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    // --- used by AudioSystem ---
    void advance(float seconds);
    void restartVoice();
    void dropVoices();

private:
    struct OneShot {
        Ref<AudioClip> clip;
        float volumeScale = 1.0f;
        double time = 0.0;
        int voice = -1;
    };

    AudioSystem* system() const;
    float clampedVolume() const;

    Ref<AudioClip> clip_;
    std::string resolvedName_;  // clipName that clip_ was looked up for
    bool playing_ = false;
    double time_ = 0.0;  // summed over many frames: double keeps it on the frame grid
    int voice_ = -1;
    std::vector<OneShot> oneShots_;
};

}  // namespace qm
