#pragma once

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/vec3.h"
#include "engine/routine/routine.h"
#include "game/levels/scene_music.h"

namespace qm {
class AnimationStateMachine;
class UiImage;
class UiText;
class World;
}  // namespace qm

class GroundedCharacterController;
class PlayerInput;
class SpriteAnimator;

// The tutorial scene's rule object, on the object named "GameRule": after the cover fades
// it leads the player through a fixed row of hints. Each hint plays a gesture animation
// while the player's input is off, shows its subtitle in the stored language, then waits
// for the move to be held for `timeDelay` or for a trigger point (`TutorialPoint`).
class TutorialRule final : public SceneMusic {
    QM_COMPONENT(TutorialRule)

public:
    static constexpr int kHintTexts = 14;
    static constexpr int kHintAnimators = 9;

    qm::Ref<GroundedCharacterController> m_character;
    qm::Ref<PlayerInput> playerinput;
    qm::Ref<SpriteAnimator> m_animator;
    qm::Ref<qm::UiImage> Huan;
    std::vector<qm::Ref<qm::AnimationStateMachine>> animators;
    // The hint now under way: 0 none, 1 to 9 the hints.
    int state = 0;
    bool startTutorial = false;
    bool AnimaPlaying = false;
    bool waitPlayer = false;
    qm::Ref<qm::UiText> subtitle;
    std::vector<std::string> chi;
    std::vector<std::string> eng;
    // Game time since which the awaited move has been held.
    float tempTime = 0.0f;
    float timeDelay = 0.4f;
    qm::Vec3 temp{0.0f, 0.0f, 0.0f};
    qm::Vec3 hide{-2000.0f, 0.0f, 0.0f};
    unsigned int nowIndex = 0;

    // The scene's tutorial rule, or none.
    static TutorialRule* Find(const qm::World& a_World);

    // A trigger point reached: moves the hints on or ends them.
    void setCheckPoint(int i);
    // The gesture animation and subtitle of hint s.
    void ToPlayAnimate(int s);
    // The stored volumes, the music, the brightness and the menu's hand-over.
    void init();
    // The subtitle shows text i in the stored language.
    void showText(int i);

    void visitFields(qm::FieldVisitor& v) override;
    void start() override;
    void update() override;

private:
    qm::Routine opening();
    void checkAwaitedMove();
    // True once `condition` has held without a break for longer than `timeDelay`.
    bool heldLongEnough(bool condition);
    void blockPlayer();
    void releasePlayer();
    qm::AnimationStateMachine* hintAnimator(unsigned int index) const;
    bool hintAnimationOver() const;

    // The hint whose animation plays: a trigger point reached meanwhile moves the hints on
    // without waiting for this one's move.
    int playingHint_ = 0;
};
