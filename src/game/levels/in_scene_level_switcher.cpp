/*
 * Runs the levels of the game scene: it places the character, records progress, handles death and
 * respawn, and plays the sky flights at the opening and the ending. start() enters the chosen
 * level or begins a new game; SetIndex later changes the current level without moving the
 * character. A death goes through Die and Respawn into waitToRespawn, and m_Respawning blocks
 * another until that ends. skyMode steers a flight: 1 falling, 2 leaving the sky, 3 the ending's
 * camera approach, 0 none. m_SkyFlight stays set until lastDo() returns control.
 */
#include "game/levels/in_scene_level_switcher.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/log/log.h"
#include "engine/math/rect.h"
#include "engine/platform/screen.h"
#include "engine/render/gui.h"
#include "engine/render/screen_image.h"
#include "engine/routine/routine.h"
#include "engine/settings/settings_store.h"
#include "game/collision/capsule_moving_collider_solver.h"
#include "game/collision/capsule_volume_integrity.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/control/grounded_character_controller.h"
#include "game/input/player_input.h"
#include "game/levels/bool_list_setting.h"
#include "game/levels/check_point.h"
#include "game/levels/in_scene_level.h"
#include "game/levels/level_progress.h"
#include "game/levels/screenshot_taker.h"
#include "game/levels/the_manager.h"
#include "game/levels/we.h"
#include "game/presentation/basic_camera_tracker.h"
#include "game/presentation/gamepad_rumble.h"
#include "game/presentation/player_trail_script.h"

namespace {

// The death effect copy goes after this many game seconds.
constexpr float kDeathEffectLifetime = 3.0f;
// A hundred steps of 0.01 take the curtain's alpha from 0 to 1, so the two constants must change
// together.
constexpr int kCurtainSteps = 100;
constexpr float kCurtainStep = 0.01f;
constexpr float kCheckpointSoundShare = 0.3f;
// Both ends are level indexes and included, so the tour visits 19 levels, shown as 12 to 30 on the
// jump buttons.
constexpr int kTourFirstLevel = 11;
constexpr int kTourLastLevel = 29;
// The sky flights' delays, in game seconds, and the ending's camera approach.
constexpr float kMoveLeftDelay = 2.0f;
constexpr float kChangePlaceDelay = 2.0f;
constexpr float kLastDoDelay = 0.5f;
constexpr float kEndingApproachStart = 0.2f;
constexpr float kEndingApproachStep = 0.005f;
constexpr float kSkyCameraFactor = 10.0f;
constexpr float kPlayCameraFactor = 4.0f;
const char* const kWallSlideModule = "WallSlide";

}  // namespace

LevelStartEvent InSceneLevelSwitcher::OnLevelStart;
qm::Ref<InSceneLevelSwitcher> InSceneLevelSwitcher::g_InSceneLevelSwitcher;

InSceneLevelSwitcher* InSceneLevelSwitcher::Get(const qm::World& a_World) {
    InSceneLevelSwitcher* cached = g_InSceneLevelSwitcher.get();
    // The cache is static and shared by all worlds, so a switcher from another world must not be
    // returned. A failed search stores and returns null, which callers have to check.
    if (cached && &cached->world() == &a_World) return cached;
    cached = a_World.findObjectOfType<InSceneLevelSwitcher>();
    g_InSceneLevelSwitcher = cached;
    return cached;
}

void InSceneLevelSwitcher::visitFields(qm::FieldVisitor& v) {
    v.field("m_Character", m_Character, "The player character");
    v.field("m_Levels", m_Levels, "The levels; the index is the level number");
    v.field("m_ButtonSize", m_ButtonSize, "Side of a level-jump button, in pixels");
    v.field("m_ButtonsPerRow", m_ButtonsPerRow, "Level-jump buttons per row");
    v.field("m_Camera", m_Camera, "The following camera");
    v.field("m_CurrentIndex", m_CurrentIndex);
    v.field("exlposion", exlposion, "Death effect template, copied at the character on every death");
    v.field("huancong", huancong, "The respawn curtain: an object with a full-screen image");
    v.field("Zero", Zero, "The opening level of a new game");
    v.field("flySky", flySky, "The sky area of the sky flights");
    v.field("skyMode", skyMode);
    v.field("anmiTran", anmiTran, "The character's animated visual");
    v.field("moveLeft", moveLeft);
    v.field("skyTarget", skyTarget, "Reference point in the sky for the ending's teleport");
    v.field("finishAll", finishAll);
    v.field("listener", listener, "An audio listener that follows the character");
    v.field("myaudio", myaudio, "The checkpoint sound, played when the current level changes");
    v.field("thd", thd, "The ending's target point");
    v.field("showGuan", showGuan, "Show the level-jump buttons");
    v.field("jiejin", jiejin, "Camera approach factor of the ending, per frame");
}

InSceneLevel* InSceneLevelSwitcher::GetLevel(int a_Index) const {
    // Index -1 means that no level is current, as during a sky flight, and gives null here. A
    // valid index gives null too if its list entry is empty.
    if (a_Index < 0 || a_Index >= GetLevelCount()) return nullptr;
    return m_Levels[static_cast<std::size_t>(a_Index)].get();
}

// --- start-up and frames ---------------------------------------------------------------------

void InSceneLevelSwitcher::start() {
    theManager* manager = We::theM.get();
    if (!manager) return;
    UpdateCheckPoints();
    if (qm::AudioSource* sound = myaudio.get()) {
        const qm::SettingsStore* store = world().settings();
        // Full volume plays the checkpoint sound at 0.3, and a stored 0.5 at 0.15.
        sound->volume = (store ? store->getFloat("soundValue", 1.0f) : 1.0f) * kCheckpointSoundShare;
    }
    if (manager->levelNum >= 0) {
        if (manager->levelNum >= GetLevelCount())
            qm::Log::warning("InSceneLevelSwitcher: level " + std::to_string(manager->levelNum) +
                             " is not in the level list (" + std::to_string(GetLevelCount()) + " levels)");
        // An index past the list is ignored by StartLevel, so the warning above is its only trace.
        StartLevel(manager->levelNum);
        CorrectCamera(1);
        return;
    }
    BeginNewGame();
}


void InSceneLevelSwitcher::update() {
    qm::Transform* ears = listener.get();
    GroundedCharacterController* character = m_Character.get();
    if (ears && character) ears->setPosition(character->transform().position());
    UpdateSkyFlight();
}

// Flight input is given in update(); the sky wrap and the camera follow here, once that frame's
// input and mode are settled.
void InSceneLevelSwitcher::lateUpdate() { LateUpdateSkyFlight(); }

// --- levels ----------------------------------------------------------------------------------

void InSceneLevelSwitcher::StartLevel(int a_Index) {
    // StartLevel moves the character but leaves the stored progress and the manager's nowLevel
    // alone; only SetIndex changes those. The level-jump buttons and the tour can therefore use it
    // without completing anything.
    if (a_Index < 0 || a_Index >= GetLevelCount()) return;
    InSceneLevel* level = GetLevel(a_Index);
    GroundedCharacterController* character = m_Character.get();
    if (level && character) character->SpawnAndResetAtPosition(level->GetStartPosition());
    m_CurrentIndex = a_Index;
    // Raised last, so subscribers already see the new index and the placed character.
    if (OnLevelStart.HasSubscribers()) OnLevelStart.Raise();
}

void InSceneLevelSwitcher::zairu() {
    // nowLevel is the level last reached, whereas start() uses levelNum, the menu's choice.
    if (const theManager* manager = We::theM.get()) StartLevel(manager->nowLevel);
}

// Mode 1 takes the offsets of the current level and factor 4; any other mode takes those of the
// opening level and factor 10. Call it after the character has been placed and m_CurrentIndex set,
// since it reads both.
void InSceneLevelSwitcher::CorrectCamera(int a_Mode) {
    BasicCameraTracker* camera = m_Camera.get();
    GroundedCharacterController* character = m_Character.get();
    if (!camera) return;
    if (character) {
        qm::Transform& t = camera->transform();
        const qm::Vec3 to = character->transform().position();
        const qm::Vec3 at = t.position();
        // Only x and y jump to the character; the depth stays.
        t.setPosition({to.x, to.y, at.z});
    }
    const InSceneLevel* level = a_Mode == 1 ? GetLevel(m_CurrentIndex) : Zero.get();
    if (level) camera->resetCamera(level->prevX, level->prevZ, level->prevY);
    camera->SetFactor(a_Mode == 1 ? 4.0f : 10.0f);
    camera->correctTarget();
}

void InSceneLevelSwitcher::changeCameraMode(bool a) {
    if (BasicCameraTracker* camera = m_Camera.get()) camera->changeUpdateMode(a);
}

void InSceneLevelSwitcher::lockCamera(bool a) {
    if (BasicCameraTracker* camera = m_Camera.get()) camera->LockCamera = a;
}

void InSceneLevelSwitcher::UpdateCheckPoints() {
    for (int i = 0; i < GetLevelCount(); ++i) {
        // The current level's marker keeps its colour. With index -1 every marker turns black.
        if (i == m_CurrentIndex) continue;
        InSceneLevel* level = GetLevel(i);
        if (checkPoint* marker = level ? level->checkp.get() : nullptr) marker->changeBlackColor();
    }
}

// --- progress --------------------------------------------------------------------------------

int InSceneLevelSwitcher::CompletionEntry(int a_Index, int a_NowLevel, int a_LevelCount, bool a_FinishAll) {
    // After the ending the character lands in level 0, which the next test would not accept as
    // following the last level. With 30 levels, nowLevel 29 and the ending done, entry 29 is
    // returned whatever a_Index is.
    if (a_FinishAll && a_NowLevel == a_LevelCount - 1) return a_LevelCount - 1;
    // Only a step to the very next level completes one: going from 4 to 5 completes 4, while going
    // from 3 to 5, or back to 2, gives -1.
    if (a_Index >= 1 && a_Index == a_NowLevel + 1) return a_NowLevel;
    return -1;
}

void InSceneLevelSwitcher::SetIndex(int a_Index) {
    // Compared before m_CurrentIndex is overwritten, so reaching the same checkpoint again is
    // silent.
    if (a_Index != m_CurrentIndex)
        if (qm::AudioSource* sound = myaudio.get()) sound->play();
    qm::SettingsStore* store = world().settings();
    theManager* manager = We::theM.get();
    // The previous level must be read before the key is overwritten below. Without a manager it
    // comes from the store, and reading it later would return a_Index itself, so no level would
    // ever count as completed.
    const int reached = manager ? manager->nowLevel : LevelProgress::ReadNowLevel(store);
    if (store) store->setInt(LevelProgress::kNowLevelKey, a_Index);
    m_CurrentIndex = a_Index;
    qm::Log::info("SetIndex: " + std::to_string(a_Index));

    std::vector<bool> completed = LevelProgress::ReadCompleted(store);
    const int entry = CompletionEntry(a_Index, reached, GetLevelCount(), finishAll);
    if (entry >= 0) {
        // A short stored list grows to its full size; a long one keeps every entry.
        const std::size_t need = std::max<std::size_t>(LevelProgress::kLevelSlots, static_cast<std::size_t>(entry) + 1);
        if (completed.size() < need) completed.resize(need, false);
        completed[static_cast<std::size_t>(entry)] = true;
        // Saved before checkAchievement(), so a check that reads the store finds the new entry.
        BoolListSetting::Write(store, LevelProgress::kCompleteLevelKey, completed);
        if (manager) manager->checkAchievement();
    }
    if (manager) manager->nowLevel = a_Index;
    UpdateCheckPoints();
    // The main menu's level selector follows the reached level once the menus exist.
}

// --- death and respawn -----------------------------------------------------------------------

bool InSceneLevelSwitcher::CanRespawn() const { return !m_Respawning && GetLevel(RespawnLevel()) != nullptr; }

// A flight that has handed control back lands the character in the first level before it
// reaches that level's respawn point; a death there restarts the first level. Once a flight
// is under way (the ending's camera approach included) nothing dies: the flight carries the
// character on.
int InSceneLevelSwitcher::RespawnLevel() const {
    // -1 names no level, which makes CanRespawn() false, so Die and Respawn both return at once.
    if (m_SkyFlight != SkyFlight::None) return -1;
    if (m_CurrentIndex >= 0 || skyMode != 0) return m_CurrentIndex;
    // lastDo() ends a flight with m_CurrentIndex still -1 and skyMode 0; this case turns that into
    // level 0.
    return 0;
}

void InSceneLevelSwitcher::OnCharacterDeath(std::string_view a_Cause, const qm::GameObject* a_Source) {
    Die(a_Cause, a_Source);
}

void InSceneLevelSwitcher::Die(std::string_view a_Cause, const qm::GameObject* a_Source) {
    // A further hit during a respawn or flight stops here, so it is neither logged nor recorded in
    // m_DeathStep.
    if (!CanRespawn()) return;
    qm::Log::info("death: " + std::string(a_Cause) + ": " + (a_Source ? a_Source->path() : std::string("none")));
    const qm::Time& clock = time();
    // A death outside a physics step is booked on the following one: with the count at 120 it
    // stores 121, while inside a step it stores 120.
    m_DeathStep = clock.inPhysicsStep() ? clock.physicsStepCount() : clock.physicsStepCount() + 1;
    Respawn();
}

void InSceneLevelSwitcher::Respawn() {
    if (!CanRespawn()) return;
    // Set before anything else changes, so a death reported by the calls below is refused by
    // CanRespawn().
    m_Respawning = true;
    if (theManager* manager = We::theM.get()) manager->inGame = false;
    lockCamera(true);
    if (GroundedCharacterController* character = m_Character.get()) {
        // The volume guard goes off before the character's object does; waitToRespawn switches
        // them back on in the same order.
        if (CapsuleVolumeIntegrity* guard = character->getComponent<CapsuleVolumeIntegrity>())
            guard->SetCollisionActive(false);
        character->gameObject().setActive(false);
        SpawnDeathEffect();
        GamepadRumble::Death(world());
        if (CapsuleMovingColliderSolver* solver = character->getComponent<CapsuleMovingColliderSolver>())
            solver->clearLastMovement();
        // A direction held at the moment of death would otherwise still be set when the character
        // returns.
        if (PlayerInput* input = character->GetPlayerInput()) input->setMoveDefault();
    }
    // The routine belongs to the switcher, not to the character, whose object is inactive by now.
    startRoutine(waitToRespawn());
}

void InSceneLevelSwitcher::SpawnDeathEffect() {
    const qm::GameObject* effect = exlposion.get();
    const GroundedCharacterController* character = m_Character.get();
    if (!effect || !character) return;
    qm::GameObject& copy = world().instantiate(*effect, character->transform().position(), qm::Quat::identity());
    // The copy is activated explicitly, so the template itself can stay inactive in the scene.
    copy.setActive(true);
    world().destroy(copy, kDeathEffectLifetime);
}

// Null without a curtain object or without an image on it. The fades then change nothing, but
// waitToRespawn keeps its timing.
qm::ScreenImage* InSceneLevelSwitcher::CurtainImage() const {
    qm::GameObject* curtain = huancong.get();
    return curtain ? curtain->getComponent<qm::ScreenImage>() : nullptr;
}

void InSceneLevelSwitcher::ShowCurtain(bool a_Show) {
    if (qm::GameObject* curtain = huancong.get()) curtain->setActive(a_Show);
}

void InSceneLevelSwitcher::AddCurtainAlpha(float a_Delta) {
    if (qm::ScreenImage* image = CurtainImage()) image->color.a += a_Delta;
}

qm::Routine InSceneLevelSwitcher::waitToRespawn() {
    // Real seconds pass regardless of the game's time scale, so the respawn goes on even if game
    // time is slowed.
    co_await qm::WaitRealSeconds{2.0f};
    // Cleared while the curtain is still hidden, so it does not show the alpha left from an
    // earlier use.
    if (qm::ScreenImage* image = CurtainImage()) image->color.a = 0.0f;
    ShowCurtain(true);
    for (int i = 0; i < kCurtainSteps; ++i) {
        AddCurtainAlpha(kCurtainStep);
        // One step a frame ties the fade-in to the frame rate: 100 frames, about 1.7 seconds at 60
        // frames a second.
        co_await qm::NextFrame{};
    }
    co_await qm::WaitRealSeconds{2.0f};
    // Fetched only after the waits, because the character may have gone while the routine slept.
    GroundedCharacterController* character = m_Character.get();
    if (character) {
        if (CapsuleVolumeIntegrity* guard = character->getComponent<CapsuleVolumeIntegrity>())
            guard->SetCollisionActive(true);
        character->gameObject().setActive(true);
    }
    // The move happens behind the closed curtain. StartLevel must come before CorrectCamera(1),
    // which reads the character's new position and the index set here.
    StartLevel(RespawnLevel());
    lockCamera(false);
    CorrectCamera(1);
    co_await qm::WaitRealSeconds{1.0f};
    for (int i = 0; i < kCurtainSteps; ++i) {
        AddCurtainAlpha(-kCurtainStep);
        // Unlike the fade-in, this one is timed in real seconds, nominally one second in all.
        co_await qm::WaitRealSeconds{kCurtainStep};
    }
    ShowCurtain(false);
    if ((character = m_Character.get())) character->clearJump();
    if (theManager* manager = We::theM.get()) manager->inGame = true;
    // Cleared last, so a death during the fade-out is still refused.
    m_Respawning = false;
}

// --- the sky flights --------------------------------------------------------------------------

void InSceneLevelSwitcher::BeginNewGame() {
    GroundedCharacterController* character = m_Character.get();
    if (character) {
        if (const InSceneLevel* opening = Zero.get()) character->SpawnAndResetAtPosition(opening->GetStartPosition());
        // Input stays off for the whole opening flight; lastDo() turns it on again.
        SetPlayerInputEnabled(false);
    }
    CorrectCamera(0);
    // No level is current during the flight. CorrectCamera(0) above does not need the index, as it
    // reads Zero.
    m_CurrentIndex = -1;
    skyMode = 1;
    m_SkyFlight = SkyFlight::Opening;
    SetCameraSkyMode(true);
    TrailTakesAfterImages();
    // The leftward push starts only after this delay; until then moveLeft holds UpdateSkyFlight
    // back from steering.
    startRoutine(CallAfter(kMoveLeftDelay, &InSceneLevelSwitcher::readyMoveLeft));
    MoveCameraTo(SkyCameraPoint());
    if (OnLevelStart.HasSubscribers()) OnLevelStart.Raise();
}

void InSceneLevelSwitcher::readyMoveLeft() { moveLeft = true; }

void InSceneLevelSwitcher::UpdateSkyFlight() {
    // Mode 3 moves nothing but the camera, so the character is steered here only in modes 1 and 2.
    if (skyMode == 0 || skyMode == 3) return;
    GroundedCharacterController* character = m_Character.get();
    if (!character) return;
    const std::string module = character->GetRunningModuleName();
    // An empty name means that no module is running. In mode 1 the character is pushed left until
    // it meets a wall and slides. Low and slow enough on that wall it enters mode 2, and once the
    // slide ends the branch below finishes the flight.
    if (module.empty()) {
        if (moveLeft) character->setInputMovement({-1.0f, 0.0f});
        if (skyMode == 2) {
            // Leaving mode 2 at once makes this run a single time; otherwise each frame would
            // start another lastDo().
            skyMode = 0;
            character->setInputMovement({1.0f, 0.0f});
            startRoutine(CallAfter(kLastDoDelay, &InSceneLevelSwitcher::lastDo));
        }
    } else if (module == kWallSlideModule) {
        const SkyArea* sky = flySky.get();
        const ControlledCollider* body = character->GetCollider();
        // This test comes before lateUpdate(), where mode 1 would lift a character below the sky's
        // lower edge back to the top. Switching to mode 2 ends that wrap, so the character can
        // leave the sky downwards.
        if (sky && body && character->transform().position().y <= sky->getSkyDown() && skyMode != 2 &&
            body->GetVelocity().y > kSkyExitVelocity) {
            skyMode = 2;
            SetCameraSkyMode(false);
        }
    } else if (moveLeft) {
        character->setInputMovement({-1.0f, 0.0f});
    }
}

void InSceneLevelSwitcher::LateUpdateSkyFlight() {
    if (skyMode == 1)
        FollowSkyFall();
    else if (skyMode == 3)
        ApproachEndingView();
}

void InSceneLevelSwitcher::FollowSkyFall() {
    GroundedCharacterController* character = m_Character.get();
    if (const SkyArea* sky = flySky.get(); sky && character) {
        // The wrap adds the sky's full height instead of setting the top, so the overshoot is
        // kept: with edges at -20 and 30, y -21 becomes 29.
        if (character->transform().position().y < sky->getSkyDown())
            MoveWithTrail({0.0f, sky->getSkyUp() - sky->getSkyDown(), 0.0f});
        // Read again after the wrap, so the right-edge correction does not put the old height
        // back.
        const qm::Vec3 p = character->transform().position();
        if (p.x >= sky->getSkyRight()) {
            character->clearInputMovement();
            // The inset puts the character inside the edge, so the test does not hold again at
            // once on the next frame.
            character->SetPosition({sky->getSkyRight() - kSkyRightInset, p.y, p.z});
        }
    }
    // Done last, so the camera sees the wrapped and corrected position.
    MoveCameraTo(SkyCameraPoint());
}

void InSceneLevelSwitcher::ApproachEndingView() {
    if (const BasicCameraTracker* camera = m_Camera.get()) {
        const qm::Vec3 at = camera->transform().position();
        // Covers the share jiejin of the remaining distance: at 0.2, a gap of 10 shrinks to 8, and
        // the next frame takes a slightly larger share of what is left.
        MoveCameraTo(at + (SkyCameraPoint() - at) * jiejin);
    }
    // Growth is per frame, so it depends on the frame rate; from 0.2 to 1 takes 160 frames.
    // changePlace() ends mode 3 after 2 seconds, which at 60 frames a second is about 120 frames,
    // with jiejin near 0.8.
    if (jiejin < 1.0f)
        jiejin += kEndingApproachStep;
    else
        jiejin = 1.0f;
}

qm::Vec3 InSceneLevelSwitcher::SkyCameraPoint() const {
    const BasicCameraTracker* camera = m_Camera.get();
    const qm::Transform* visual = anmiTran.get();
    const qm::Transform* root = visual ? visual->parent() : nullptr;
    if (!camera) return {};
    // Returning the camera's own place makes both the follow and the approach leave it where it
    // is.
    if (!root) return camera->transform().position();
    return root->position() + qm::Vec3(camera->m_XDistance, camera->m_yDistance, 0.0f);
}

// The camera keeps its depth: only its place in the game plane follows the character.
void InSceneLevelSwitcher::MoveCameraTo(qm::Vec3 a_Point) {
    if (BasicCameraTracker* camera = m_Camera.get()) {
        qm::Transform& t = camera->transform();
        t.setPosition({a_Point.x, a_Point.y, t.position().z});
    }
}

void InSceneLevelSwitcher::MoveWithTrail(qm::Vec3 a_Delta) {
    if (GroundedCharacterController* character = m_Character.get())
        character->SetPosition(character->transform().position() + a_Delta);
    const SkyArea* sky = flySky.get();
    // The trail gets the same shift as the character, so their distance is unchanged and the jump
    // does not pull them apart.
    if (qm::GameObject* trail = sky ? sky->GetTrail() : nullptr)
        trail->transform().setPosition(trail->transform().position() + a_Delta);
}

void InSceneLevelSwitcher::TrailTakesAfterImages() {
    const SkyArea* sky = flySky.get();
    qm::GameObject* trail = sky ? sky->GetTrail() : nullptr;
    GroundedCharacterController* character = m_Character.get();
    if (!trail || !character) return;
    for (PlayerTrailScript* afterImages : character->gameObject().getComponentsInChildren<PlayerTrailScript>(true))
        afterImages->fly = trail;
}

void InSceneLevelSwitcher::SetCameraSkyMode(bool a_On) {
    if (BasicCameraTracker* camera = m_Camera.get()) camera->skyMode = a_On;
}

void InSceneLevelSwitcher::SetPlayerInputEnabled(bool a_On) {
    const GroundedCharacterController* character = m_Character.get();
    if (PlayerInput* input = character ? character->GetPlayerInput() : nullptr) input->setEnabled(a_On);
}

void InSceneLevelSwitcher::finalTostart(qm::Transform* target) {
    // Kept in a field because changePlace() runs later through CallAfter, which passes no
    // arguments.
    thd = target;
    if (BasicCameraTracker* camera = m_Camera.get()) {
        qm::Transform* visual = anmiTran.get();
        camera->setTarget(visual ? &visual->gameObject() : nullptr);
        camera->SetFactor(kSkyCameraFactor);
        camera->skyMode = true;
    }
    jiejin = kEndingApproachStart;
    skyMode = 3;
    // From here RespawnLevel() gives -1, so the character cannot die until lastDo().
    m_SkyFlight = SkyFlight::Ending;
    startRoutine(CallAfter(kChangePlaceDelay, &InSceneLevelSwitcher::changePlace));
}

void InSceneLevelSwitcher::changePlace() {
    GroundedCharacterController* character = m_Character.get();
    const SkyArea* sky = flySky.get();
    const qm::Transform* reference = skyTarget.get();
    const qm::Transform* target = thd.get();
    if (character && sky) {
        const qm::Vec3 p = character->transform().position();
        // Keeps the character's horizontal distance to the target: at x 102 with the target at 100
        // and the sky reference at 500, it arrives at 502. With either point unset, x stays.
        const float offset = reference && target ? reference->position().x - target->position().x : 0.0f;
        // The height becomes the sky's upper edge and the depth 0, whatever they were before.
        const qm::Vec3 delta = qm::Vec3(p.x + offset, sky->getSkyUp(), 0.0f) - p;
        MoveWithTrail(delta);
        // The camera shifts by the same amount, so the character keeps its place in the picture.
        if (BasicCameraTracker* camera = m_Camera.get())
            camera->transform().setPosition(camera->transform().position() + delta);
    }
    TrailTakesAfterImages();
    m_CurrentIndex = -1;
    // Back to mode 1: the ending now uses the same fall and exit as the opening.
    skyMode = 1;
    // Lets the next SetIndex record the last level as completed, through CompletionEntry.
    finishAll = true;
}

void InSceneLevelSwitcher::lastDo() {
    GroundedCharacterController* character = m_Character.get();
    // Drops the push to the right that UpdateSkyFlight gave on leaving the sky, before the player
    // takes over.
    if (moveLeft && character) character->clearInputMovement();
    SetPlayerInputEnabled(true);
    if (BasicCameraTracker* camera = m_Camera.get()) {
        camera->SetFactor(kPlayCameraFactor);
        camera->setMode(0);
        // Level 0 is named outright because m_CurrentIndex is still -1 until its respawn point is
        // reached.
        if (const InSceneLevel* first = GetLevel(0)) camera->resetCamera(first->prevX, first->prevZ, first->prevY);
    }
    // Deaths count again from here and lead back to level 0.
    m_SkyFlight = SkyFlight::None;
}

const char* InSceneLevelSwitcher::GetSkyFlightName() const {
    switch (m_SkyFlight) {
        case SkyFlight::Opening: return "opening";
        case SkyFlight::Ending: return "ending";
        case SkyFlight::None: break;
    }
    return "";
}

qm::Routine InSceneLevelSwitcher::CallAfter(float a_Seconds, void (InSceneLevelSwitcher::*a_Call)()) {
    // Nothing cancels the pending call, so the called method must cope with whatever state it
    // finds after the wait.
    co_await qm::WaitSeconds{a_Seconds};
    (this->*a_Call)();
}

// --- the level-jump overlay and the level tour ------------------------------------------------

void InSceneLevelSwitcher::onGui() {
    if (showGuan) DrawLevelButtons();
}

void InSceneLevelSwitcher::DrawLevelButtons() {
    // At least one per row, as the value is used below as a divisor and in a remainder.
    const int perRow = std::max(1, m_ButtonsPerRow);
    const float side = static_cast<float>(m_ButtonSize);
    const float width = static_cast<float>(qm::Screen::of(world()).width());
    for (int a = 0; a < GetLevelCount(); ++a) {
        // Lays the grid against the right edge. With width 1000, side 50 and 5 per row, button 0
        // starts at x 750, button 4 at 950, and button 5 is back at 750 one row down.
        const float x = width + side * static_cast<float>((a % perRow) - perRow);
        const float y = side * static_cast<float>(a / perRow);
        // Labels count from 1 and indexes from 0, so the button "1" starts level 0.
        if (qm::Gui::button(qm::Rect(x, y, side, side), std::to_string(a + 1))) StartLevel(a);
    }
}

void InSceneLevelSwitcher::xunhuanJie() { startRoutine(LevelTour()); }

qm::Routine InSceneLevelSwitcher::LevelTour() {
    co_await qm::WaitSeconds{1.0f};
    for (int n = kTourFirstLevel; n <= kTourLastLevel; ++n) {
        StartLevel(n);
        // The level gets 3 seconds to run before its picture, and the half second afterwards keeps
        // the next level from starting right behind the request. The whole tour takes about 67.5
        // game seconds.
        co_await qm::WaitSeconds{3.0f};
        // Only takers on the switcher's own object are asked; with none, the tour just walks
        // through the levels.
        for (const auto& c : gameObject().components())
            if (auto* camera = dynamic_cast<ScreenshotTaker*>(c.get())) camera->TakeScreenshot();
        co_await qm::WaitSeconds{0.5f};
    }
}
