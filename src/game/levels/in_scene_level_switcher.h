#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vec3.h"
#include "game/collision/character_death_handler.h"
#include "game/levels/level_start_event.h"
#include "game/levels/sky_area.h"

namespace qm {
class AudioSource;
class Routine;
class ScreenImage;
}  // namespace qm

class BasicCameraTracker;
class GroundedCharacterController;
class InSceneLevel;

// The game scene's one level switcher. It knows the levels that lie side by side in the
// scene (`m_Levels`, the index is the level number), which one is current, where the
// character starts in each and which camera offsets belong to each. It places the
// character at a level's start, runs the death-and-respawn sequence (effect, curtain up,
// reset at the current level's start, curtain down) and records progress in the stored
// settings when the character reaches a respawn point ("nowlevel", "CompleteLevel").
//
// A new game opens with a sky flight instead of a level: the character falls through the
// looping sky area (`flySky`), is steered left after 2 s, and leaves the sky once it wall
// slides at the sky's bottom slower than 41 a second; it then lands in the first level and
// the player gets control. The end of the last level (`finalToStart`) sends it back into
// the same sky for the closing flight, which lands the same way.
//
// Deaths reach it through CharacterDeathHandler (collision and control code) or through
// Die (hazards and mechanisms), which log "death: <cause>: <object path>" and call
// Respawn. Mechanisms that return to their level-start state subscribe to OnLevelStart
// while enabled (see LevelStartSubscription).
class InSceneLevelSwitcher final : public qm::Component, public CharacterDeathHandler {
    QM_COMPONENT(InSceneLevelSwitcher)

public:
    // Raised after the character has been placed at a level start (StartLevel) and once
    // when a new game begins.
    static LevelStartEvent OnLevelStart;

    qm::Ref<GroundedCharacterController> m_Character;
    std::vector<qm::Ref<InSceneLevel>> m_Levels;
    // The level-jump overlay: button side in pixels, buttons per row (at least 1).
    int m_ButtonSize = 40;
    int m_ButtonsPerRow = 10;
    qm::Ref<BasicCameraTracker> m_Camera;
    // Current level number; -1 while none is current (the sky flights).
    int m_CurrentIndex = 0;
    // Death effect template: a copy is made at the character on every death.
    qm::Ref<qm::GameObject> exlposion;
    // The respawn curtain (an object with a full-screen image), inactive but during a respawn.
    qm::Ref<qm::GameObject> huancong;
    // The opening level of a new game (its start point and camera offsets).
    qm::Ref<InSceneLevel> Zero;
    // The sky area of the sky flights: its bounds and the object that travels along.
    qm::Ref<SkyArea> flySky;
    // 0 normal play; 1 sky flight, 2 leaving the sky, 3 the ending's camera approach.
    int skyMode = 0;
    // The character's animated visual (its parent is the character root).
    qm::Ref<qm::Transform> anmiTran;
    // While set the character is steered left during sky modes 1 and 2.
    bool moveLeft = false;
    // Reference point in the sky area for the ending's teleport.
    qm::Ref<qm::Transform> skyTarget;
    // The ending teleport happened in this run; the completion rule reads it.
    bool finishAll = false;
    // An audio listener that follows the character every frame.
    qm::Ref<qm::Transform> listener;
    // Plays when the current level number changes (the checkpoint sound).
    qm::Ref<qm::AudioSource> myaudio;
    // The ending's target point, handed to finalTostart.
    qm::Ref<qm::Transform> thd;
    // Shows the level-jump overlay.
    bool showGuan = false;
    // Share of its remaining way the camera closes each frame in sky mode 3.
    float jiejin = 0.5f;

    // Falling faster than this (a smaller vertical velocity) a wall slide at the sky's
    // bottom does not leave the sky.
    static constexpr float kSkyExitVelocity = -41.0f;
    // The character is held this far inside the sky's right edge.
    static constexpr float kSkyRightInset = 0.2f;

    // The switcher of this world: the cached one, else the first active one found (cached
    // then); none when the scene has none. Callers test the result.
    static InSceneLevelSwitcher* Get(const qm::World& a_World);

    // The character has reached level a_Index's respawn point: current level, progress
    // and checkpoint colours.
    void SetIndex(int a_Index);
    // The character died: starts the respawn sequence. A call while one runs is ignored,
    // and so is a death during a sky flight. After a flight, until the first respawn point
    // is reached, a death restarts the first level.
    void Respawn();
    // A decided death: logs "death: <cause>: <object path>" and respawns; ignored (no
    // line) while a respawn runs.
    void Die(std::string_view a_Cause, const qm::GameObject* a_Source);
    void OnCharacterDeath(std::string_view a_Cause, const qm::GameObject* a_Source) override;
    // Restarts the game manager's nowLevel without effect or fade.
    void zairu();
    void changeCameraMode(bool a);
    void lockCamera(bool a);
    qm::Transform* GetAnim() const { return anmiTran.get(); }
    // The sky flights: automatic steering on (2 s into a new game), the start of the
    // ending towards `target`, the ending's teleport into the sky (2 s later), and control
    // back to the player (0.5 s after leaving the sky).
    void readyMoveLeft();
    void finalTostart(qm::Transform* target);
    void changePlace();
    void lastDo();
    // The flight under way for the trace: "", "opening" or "ending". A flight lasts until
    // lastDo hands control back.
    const char* GetSkyFlightName() const;
    // Tours levels 11 to 29 and has the screenshot component on this object take a
    // picture of each; nothing in the game starts it.
    void xunhuanJie();

    bool IsRespawning() const { return m_Respawning; }
    int GetLevelCount() const { return static_cast<int>(m_Levels.size()); }
    InSceneLevel* GetLevel(int a_Index) const;
    // Physics step in which the last death was decided (the trace's "dead").
    std::int64_t GetDeathStep() const { return m_DeathStep; }

    // Which completion entry SetIndex marks for a respawn point of level a_Index reached
    // with a_NowLevel last reached, a_LevelCount levels and a_FinishAll; -1 for none.
    static int CompletionEntry(int a_Index, int a_NowLevel, int a_LevelCount, bool a_FinishAll);

    void visitFields(qm::FieldVisitor& v) override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void onGui() override;

private:
    // Places the character at level a_Index's start and raises OnLevelStart; nothing
    // happens for a number outside the level list.
    void StartLevel(int a_Index);
    // Centres the camera on the character and takes the offsets of the current level
    // (a_Mode 1, factor 4) or of Zero (otherwise, factor 10).
    void CorrectCamera(int a_Mode);
    // Every level but the current one gets a black checkpoint.
    void UpdateCheckPoints();
    qm::Routine waitToRespawn();
    qm::Routine LevelTour();
    bool CanRespawn() const;
    // The level a death restarts; -1 (none) during a sky flight.
    int RespawnLevel() const;
    qm::ScreenImage* CurtainImage() const;
    void ShowCurtain(bool a_Show);
    void AddCurtainAlpha(float a_Delta);
    void SpawnDeathEffect();
    void DrawLevelButtons();

    enum class SkyFlight { None, Opening, Ending };

    // Start-up of a new game (no level chosen): the opening sky flight.
    void BeginNewGame();
    // Per-frame and after-update rules of the sky flights; nothing in normal play.
    void UpdateSkyFlight();
    void LateUpdateSkyFlight();
    // Sky mode 1: the loop at the bottom, the hold at the right edge, the camera on the character.
    void FollowSkyFall();
    // Sky mode 3: the camera closes the share jiejin of its way to the character.
    void ApproachEndingView();
    // Where the camera looks at the character from: its root plus the camera's offsets.
    qm::Vec3 SkyCameraPoint() const;
    void MoveCameraTo(qm::Vec3 a_Point);
    // Moves the character by a_Delta, and the sky's trail with it.
    void MoveWithTrail(qm::Vec3 a_Delta);
    // During a flight the after-images are made under the sky's trail, so that the loops
    // and the teleport carry them along with the character.
    void TrailTakesAfterImages();
    void SetCameraSkyMode(bool a_On);
    void SetPlayerInputEnabled(bool a_On);
    qm::Routine CallAfter(float a_Seconds, void (InSceneLevelSwitcher::*a_Call)());

    SkyFlight m_SkyFlight = SkyFlight::None;
    bool m_Respawning = false;
    std::int64_t m_DeathStep = -1;

    static qm::Ref<InSceneLevelSwitcher> g_InSceneLevelSwitcher;
};
