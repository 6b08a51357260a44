/*
 * Runs the tutorial as a small state machine. start() blocks the player, and opening() fades the
 * cover, sets state 1 and lets update() work. For each hint update() blocks input and plays the
 * gesture, parks the animation and releases input when it ends, then waits in checkAwaitedMove().
 * state names the hint wanted and playingHint_ the one last started; setCheckPoint() may change
 * state in the middle of an animation, and the difference between the two tells update() to go on
 * without waiting.
 */
#include "game/levels/tutorial_rule.h"

#include <array>

#include "engine/animation/animation_state_machine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/log/log.h"
#include "engine/settings/settings_store.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/control/grounded_character_controller.h"
#include "game/input/player_input.h"
#include "game/levels/menu_hand_over.h"
#include "game/levels/we.h"
#include "game/presentation/sprite_animator.h"

namespace {

// Hint s (1 to 9): which hint animator plays which gesture, under which subtitle.
struct HintGesture {
    unsigned int animator;
    const char* animation;
    int text;
};
// Row s - 1 belongs to hint s; hints 3 and 9 share animator 3. The text numbers skip 0, 5, 8, 10
// and 13, which opening(), checkAwaitedMove() and setCheckPoint() show themselves.
constexpr std::array<HintGesture, 9> kHintGestures{{{0, "DragLeft", 1},
                                                     {1, "DragRight", 2},
                                                     {3, "DragDown", 3},
                                                     {4, "DragClimb", 4},
                                                     {6, "DragRightClick", 6},
                                                     {5, "Dragslide", 7},
                                                     {7, "DragRightClick", 9},
                                                     {8, "Click", 11},
                                                     {3, "DragDown", 12}}};

const HintGesture* gestureOf(int s) {
    if (s < 1 || s > static_cast<int>(kHintGestures.size())) return nullptr;
    return &kHintGestures[static_cast<std::size_t>(s - 1)];
}

const std::string kNoAnimation;

// Language 1 selects the Chinese texts; another value, or no settings store, gives English.
bool chineseChosen(const qm::World& world) {
    const qm::SettingsStore* s = world.settings();
    return s && s->getInt("language", 0) == 1;
}

}  // namespace

TutorialRule* TutorialRule::Find(const qm::World& a_World) { return a_World.findObjectOfType<TutorialRule>(); }

void TutorialRule::visitFields(qm::FieldVisitor& v) {
    v.field("m_character", m_character, "The player character");
    v.field("playerinput", playerinput, "Off while a hint animation plays");
    v.field("m_animator", m_animator, "The character's sprite animator");
    visitMusicFields(v);
    v.field("Huan", Huan, "The cover faded out at the start");
    v.field("animators", animators, "The hint animations, 0 to 8");
    v.field("subtitle", subtitle, "The hint text");
    v.field("chi", chi, "Chinese hint texts, 0 to 13");
    v.field("eng", eng, "English hint texts, 0 to 13");
    v.field("timeDelay", timeDelay, "Seconds a move must be held");
    v.field("temp", temp, "Where a hint animation is shown");
    v.field("hide", hide, "Where a finished hint animation is parked");
}

void TutorialRule::start() {
    // Input stays off through the whole opening, until the first hint animation has ended.
    blockPlayer();
    startRoutine(opening());
}

qm::Routine TutorialRule::opening() {
    startTutorial = false;
    if (MenuHandOver* menu = MenuHandOver::Find(world())) menu->hideLoading();
    co_await qm::WaitRealSeconds{1.0f};
    if (qm::UiImage* cover = Huan.get(); cover && cover->color.a != 0.0f) {
        // 100 steps of 0.01 take an alpha of 1 down to about 0, one step a frame, so the fade is
        // counted in frames and not in seconds. The cover is looked up again each time because it
        // can vanish while the routine is suspended.
        for (int i = 0; i < 100; ++i) {
            if ((cover = Huan.get()) == nullptr) break;
            cover->color.a -= 0.01f;
            co_await qm::NextFrame{};
        }
    }
    init();
    showText(0);
    co_await qm::WaitSeconds{1.0f};
    startTutorial = true;
    state = 1;
}

void TutorialRule::init() {
    // Without a game manager the music and brightness are left alone, but readyTutorial() below
    // still runs.
    if (We::theM) {
        startSceneMusic();
        if (MenuHandOver* menu = MenuHandOver::Find(world())) menu->applyBrightness();
    }
    if (MenuHandOver* menu = MenuHandOver::Find(world())) menu->readyTutorial();
}

void TutorialRule::showText(int i) {
    qm::UiText* text = subtitle.get();
    const std::vector<std::string>& texts = chineseChosen(world()) ? chi : eng;
    if (!text || i < 0 || i >= static_cast<int>(texts.size())) return;
    text->text = texts[static_cast<std::size_t>(i)];
}

void TutorialRule::update() {
    if (!startTutorial) return;
    // One phase per frame, in this order: waiting for a move, playing a hint, starting the next.
    // State 0 starts nothing, so the tutorial rests until a trigger point sets a new state.
    if (waitPlayer) {
        checkAwaitedMove();
    } else if (AnimaPlaying) {
        if (!hintAnimationOver()) return;
        if (qm::AnimationStateMachine* shown = hintAnimator(nowIndex)) shown->transform().setLocalPosition(hide);
        AnimaPlaying = false;
        releasePlayer();
        // Waiting starts now: a move already under way counts from here.
        waitPlayer = playingHint_ == state;
        tempTime = world().time().time();
    } else if (state != 0) {
        blockPlayer();
        ToPlayAnimate(state);
    }
}

void TutorialRule::ToPlayAnimate(int s) {
    // Both are set before the lookups, so that a missing gesture or animator still ends through
    // hintAnimationOver() and frees the player.
    AnimaPlaying = true;
    playingHint_ = s;
    qm::Log::info("PlayNum:" + std::to_string(s));
    const HintGesture* gesture = gestureOf(s);
    if (!gesture) return;
    nowIndex = gesture->animator;
    if (qm::AnimationStateMachine* shown = hintAnimator(nowIndex)) {
        shown->transform().setLocalPosition(temp);
        if (!shown->play(gesture->animation, 0.0f))
            qm::Log::error(std::string("TutorialRule: hint animation missing: ") + gesture->animation);
    } else {
        qm::Log::error("TutorialRule: hint animator missing: " + std::to_string(nowIndex));
    }
    showText(gesture->text);
}

qm::AnimationStateMachine* TutorialRule::hintAnimator(unsigned int index) const {
    return index < animators.size() ? animators[index].get() : nullptr;
}

bool TutorialRule::hintAnimationOver() const {
    // A hint whose animation is missing does not hold the tutorial up.
    const qm::AnimationStateMachine* shown = hintAnimator(nowIndex);
    if (!shown || !gestureOf(playingHint_) || !shown->isPlaying(gestureOf(playingHint_)->animation)) return true;
    return shown->currentState(0).normalizedTime >= 1.0f;
}

// Needs a call each frame, since a false condition restarts the clock. With timeDelay 0.4, a move
// begun at 10.0 passes after 10.4; let go at 10.3, it counts afresh.
bool TutorialRule::heldLongEnough(bool condition) {
    const float now = world().time().time();
    if (!condition) {
        tempTime = now;
        return false;
    }
    return now - tempTime > timeDelay;
}

void TutorialRule::checkAwaitedMove() {
    GroundedCharacterController* character = m_character.get();
    const SpriteAnimator* sprite = m_animator.get();
    const float moveX = character ? character->GetDirectedInputMovement().x : 0.0f;
    const std::string& animation = sprite ? sprite->getAnimationName() : kNoAnimation;
    // 0 means keep waiting; hints 1 to 3 lead on by themselves once their move has been held.
    int next = 0;
    switch (state) {
        case 1: next = heldLongEnough(moveX < 0.0f) ? 2 : 0; break;
        case 2: next = heldLongEnough(moveX > 0.0f) ? 3 : 0; break;
        case 3: next = heldLongEnough(animation == "CrouchIdle") ? 4 : 0; break;
        case 4:
            // Hint 4 changes only its text here; the state stays 4 until a trigger point moves on.
            if (heldLongEnough(animation == "Crouch")) showText(5);
            break;
        // Hint 8 waits for no move: hint 9 follows as soon as its animation has ended.
        case 8: next = 9; break;
        default: break;  // a trigger point moves on
    }
    if (next == 0) return;
    state = next;
    waitPlayer = false;
}

// Points 1, 2, 4 and 6 start hints 5, 6, 7 and 8; points 3, 5 and 7 show a text of their own and
// rest at state 0.
void TutorialRule::setCheckPoint(int i) {
    switch (i) {
        case 1: state = 5; break;
        case 2: state = 6; break;
        case 3:
            showText(8);
            state = 0;
            break;
        case 4: state = 7; break;
        case 5:
            showText(10);
            state = 0;
            break;
        case 6: state = 8; break;
        case 7:
            showText(13);
            state = 0;
            break;
        default: break;
    }
    // Ends the current wait so that update() acts on the new state; an animation still playing
    // runs to its end first.
    waitPlayer = false;
    qm::Log::info("Check:" + std::to_string(i));
}

void TutorialRule::blockPlayer() {
    if (PlayerInput* input = playerinput.get()) {
        input->setEnabled(false);
        input->setMoveDefault();
    }
}

void TutorialRule::releasePlayer() {
    if (PlayerInput* input = playerinput.get()) input->setEnabled(true);
}
