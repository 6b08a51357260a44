/*
 * Turns input, gravity and jump presses into one velocity that is handed to the collider each
 * physics step. UpdateController records what the movement relies on: when and on which normal the
 * character last stood, its last vertical speed, and whether a jump press is still remembered.
 * DefaultUpdateMovement tries a cut and a jump, and failing a jump adds input, gravity and drag as
 * accelerations, followed on the ground by braking and friction. A default jump ends in Jump,
 * which restarts the clock that DidJustJump reads to hold back another one.
 */
#include "game/control/grounded_character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/log/log.h"
#include "game/collision/c_grounded_info.h"
#include "game/collision/c_side_cast_info.h"
#include "game/collision/character_death_handler.h"
#include "game/collision/capsule_moving_collider_solver.h"
#include "game/collision/capsule_volume_integrity.h"
#include "game/collision/controlled_capsule_collider.h"
#include "game/collision/step_time.h"
#include "game/input/button_input.h"
#include "game/input/controll.h"
#include "game/input/game_manager_view.h"
#include "game/input/player_input.h"

using qm::Vec2;
using qm::Vec3;

namespace {

// A jump counts as recent for this long past the grace time.
constexpr float kJustJumpedMargin = 0.02f;
constexpr float kJustGroundedTime = 0.02f;
// Input and speed below these count as none in the animation states and braking.
constexpr float kRunInputThreshold = 0.05f;
constexpr float kStillSpeed = 0.0001f;
constexpr const char* kExtraScriptsName = "ExtraPlayerScripts";
using StepTime::ElapsedAtLeast;
using StepTime::ElapsedAtMost;

}  // namespace

// Leaves deathHeight and the private jump state as they are. With these values a held jump from
// level ground rises about 32 * 32 / (2 * 50) = 10.24 units.
void GroundedCharacterController::Reset() {
    m_WalkForce = 90.0f;
    m_WalkForceApplyLimit = 18.0f;
    m_StoppingForce = 100.0f;
    m_ApplyStoppingForceWhenActivelyBraking = true;
    m_AirControl = 0.6f;
    m_AirForceApplyLimit = 18.0f;
    m_DragConstant = 0.0f;
    m_Gravity = 50.0f;
    m_ApplyGravityOnGround = true;
    m_ApplyGravityIntoGroundNormal = true;
    m_FrictionConstant = 8.0f;
    m_AlignRotationToGroundedNormal = false;
    m_JumpVelocity = 32.0f;
    m_JumpCutVelocity = 0.0f;
    m_MinAllowedJumpCutVelocity = 30.0f;
    m_GroundedToleranceTime = 0.1f;
    m_JumpCacheTime = 0.1f;
    m_JumpAlignedToGroundFactor = 0.0f;
    m_HorizontalJumpBoostFactor = 0.0f;
    m_ResetVerticalSpeedOnJumpIfMovingDown = true;
    m_LastJumpPressedTime = 0.0f;
}

void GroundedCharacterController::visitFields(qm::FieldVisitor& v) {
    CharacterControllerBase::visitFields(v);
    v.field("m_WalkForce", m_WalkForce, "Acceleration that full input gives on the ground");
    v.field("m_WalkForceApplyLimit", m_WalkForceApplyLimit,
            "On the ground, input adds nothing while the speed along it exceeds this");
    v.field("m_StoppingForce", m_StoppingForce, "Braking deceleration on the ground");
    v.field("m_ApplyStoppingForceWhenActivelyBraking", m_ApplyStoppingForceWhenActivelyBraking,
            "When off, braking only happens with (nearly) no input");
    v.field("m_AirControl", m_AirControl, "Share of the walk force in the air");
    v.field("m_AirForceApplyLimit", m_AirForceApplyLimit, "The apply limit in the air");
    v.field("m_DragConstant", m_DragConstant, "Quadratic drag coefficient");
    v.field("m_Gravity", m_Gravity, "Gravity acceleration");
    v.field("m_ApplyGravityOnGround", m_ApplyGravityOnGround, "When off, no gravity while grounded");
    v.field("m_ApplyGravityIntoGroundNormal", m_ApplyGravityIntoGroundNormal,
            "Gravity points against the ground normal instead of straight down");
    v.field("m_FrictionConstant", m_FrictionConstant, "Ground friction deceleration");
    v.field("m_AlignRotationToGroundedNormal", m_AlignRotationToGroundedNormal,
            "Stand perpendicular to the ground");
    v.field("m_JumpVelocity", m_JumpVelocity, "Speed of a default jump");
    v.field("m_JumpCutVelocity", m_JumpCutVelocity, "Vertical speed an early release cuts a jump down to");
    v.field("m_MinAllowedJumpCutVelocity", m_MinAllowedJumpCutVelocity,
            "A cut happens only once the vertical speed has fallen to this");
    v.field("m_GroundedToleranceTime", m_GroundedToleranceTime,
            "Grace time after leaving the ground during which a jump still starts");
    v.field("m_JumpCacheTime", m_JumpCacheTime, "How long a jump press is remembered");
    v.field("m_JumpAlignedToGroundFactor", m_JumpAlignedToGroundFactor,
            "0: jump straight up, 1: jump along the last ground normal");
    v.field("m_HorizontalJumpBoostFactor", m_HorizontalJumpBoostFactor,
            "Extra speed along the ground at a jump, as a share of the current speed along it");
    v.field("m_ResetVerticalSpeedOnJumpIfMovingDown", m_ResetVerticalSpeedOnJumpIfMovingDown,
            "A downward vertical speed is set to 0 before the jump is added");
    v.field("m_LastJumpPressedTime", m_LastJumpPressedTime);
    v.field("deathHeight", deathHeight, "Negative speed: landing faster than this kills the character");
}

// The step clock also between steps: the animator and other per-frame readers see the
// timers the way the physics steps do.
float GroundedCharacterController::Now() const { return time().fixedTime(); }

float GroundedCharacterController::StepLength() const { return time().fixedDeltaTime(); }

Controll* GroundedCharacterController::OnScreenControls() {
    return GameManagerView::GetControll();
}

// --- the physics step ---

void GroundedCharacterController::UpdateController() {
    ControlledCollider& collider = *GetCollider();
    const float now = Now();
    const bool grounded = collider.IsGrounded();
    // Uses the speed stored in the previous step, because the landing may already have stopped the
    // fall. With deathHeight at -40, a stored speed of -45 kills and -35 does not. Both stored
    // values may be overwritten only after this test.
    if (!lastIsGround && grounded && lastVeclocity < deathHeight) RespawnAfterFatalFall();
    lastIsGround = grounded;
    lastVeclocity = collider.GetVelocity().y;
    if (grounded) {
        m_LastGroundedTime = now;
        m_LastGroundedNormal = collider.GetGroundedInfo().GetNormal();
    }
    if (collider.GetSideCastInfo().m_HasHitSide) m_LastTouchingSurfaceTime = now;
    if (m_JumpInput) CacheJumpPress(now);
}

// A press is taken once, from whichever source reported it.
void GroundedCharacterController::CacheJumpPress(float a_Now) {
    ButtonInput& jump = *m_JumpInput;
    Controll* controls = OnScreenControls();
    if (jump.m_WasJustPressed || (controls && controls->justJumping)) {
        // Clearing the flags of both sources keeps one press from being cached again in the next
        // step, which would renew its time.
        jump.m_WasJustPressed = false;
        m_LastJumpPressedTime = a_Now;
        m_JumpInputIsCached = true;
        if (controls) controls->justJumping = false;
    }
    // With the default 0.1 s, a press made 0.06 s before landing still jumps on touchdown, while
    // one older than 0.1 s is forgotten.
    if (m_JumpInputIsCached && ElapsedAtLeast(a_Now - m_LastJumpPressedTime, m_JumpCacheTime))
        m_JumpInputIsCached = false;
}

void GroundedCharacterController::ForgetBeforeSpawn() {
    // The landing test needs lastIsGround to be false, so a first step on the ground cannot count
    // as a fall.
    lastIsGround = true;
    lastVeclocity = 0.0f;
}

void GroundedCharacterController::RespawnAfterFatalFall() {
    // Without a level flow in the scene (the sandbox) a hard landing only lands.
    CharacterDeathHandler::Report(world(), "fall", &gameObject());
}

void GroundedCharacterController::DefaultUpdateMovement() {
    ControlledCollider& collider = *GetCollider();
    // Has to come before the velocity is read below, because it writes a cut speed back to the
    // collider.
    UpdateJumpCut();
    // Nothing else acts in the step of a jump.
    if (TryDefaultJump()) {
        collider.UpdateWithVelocity(collider.GetVelocity());
        return;
    }
    const Vec2 v = collider.GetVelocity();
    const Vec2 input = ClampInputVelocity(GetDirectedInputMovement() * GetInputForce(), v, GetInputForceApplyLimit());
    const Vec2 gravity = GetGravity();
    const Vec2 drag = v.normalized() * (-0.5f * v.sqrLength() * m_DragConstant);
    Vec2 next = v + (input + gravity + drag) * StepLength();
    if (collider.IsGrounded()) {
        // Both helpers return velocity changes that already include the step length, so they are
        // added without it. Friction works on what braking left over, so the two together do not
        // overshoot a standstill.
        next += GetStoppingForce(next, m_StoppingForce);
        next += GetFriction(next, next, m_FrictionConstant);
    }
    collider.UpdateWithVelocity(next);
    TryAligningWithGround();
}

// --- movement helpers ---

Vec2 GroundedCharacterController::GetDirectedInputMovement() {
    ControlledCollider& collider = *GetCollider();
    const Vec2 input = GetInputMovement();
    if (!collider.IsGrounded()) return {input.x, 0.0f};
    const Vec3 right = transform().right();
    const Vec2 walk = collider.GetGroundedInfo().GetWalkDirection(Vec2(right.x, right.y) * input.x);
    const float along = Vec2::dot(walk.normalized(), input);
    // Limits the walk vector to the input's own share along it: a walk of length 1 with 0.6 of the
    // input along it becomes 0.6 long.
    if (walk.sqrLength() > along * along) return walk.normalized() * along;
    return walk;
}

float GroundedCharacterController::GetInputForce() {
    return GetCollider()->IsGrounded() ? m_WalkForce : m_WalkForce * m_AirControl;
}

float GroundedCharacterController::GetInputForceApplyLimit() {
    return GetCollider()->IsGrounded() ? m_WalkForceApplyLimit : m_AirForceApplyLimit;
}

// The test is all or nothing, so a step may pass the limit: at 17.9 with a limit of 18, an
// acceleration of 90 over 0.02 s still adds 1.8, and only the next step drops the input.
Vec2 GroundedCharacterController::ClampInputVelocity(Vec2 a_InputMovement, Vec2 a_Velocity, float a_Limit) const {
    if (Vec2::dot(a_InputMovement.normalized(), a_Velocity) > a_Limit) return Vec2::zero();
    return a_InputMovement;
}

// Airborne the grounded normal is straight up, so gravity is the same either way there.
Vec2 GroundedCharacterController::GetGravity() {
    ControlledCollider& collider = *GetCollider();
    const bool grounded = collider.IsGrounded();
    if (grounded && !m_ApplyGravityOnGround) return Vec2::zero();
    // Pointing into the ground leaves no pull down a slope: a normal of (0.6, 0.8) and a gravity
    // of 50 give (-30, -40), which is perpendicular to the surface.
    if (m_ApplyGravityIntoGroundNormal) return -collider.GetGroundedInfo().GetNormal() * m_Gravity;
    return {0.0f, -m_Gravity};
}

// Takes the smaller of what the force can do in this step and what is left to stop. With a walk
// direction of length 1, a force of 100 and a step of 0.02 s the cap is 2: a speed of 5 loses 2, a
// speed of 1.2 loses just 1.2.
Vec2 GroundedCharacterController::BrakeAlongGround(Vec2 a_Velocity, float a_Force) {
    const Vec2 against = -GetCollider()->GetGroundedInfo().GetWalkDirection(a_Velocity);
    const Vec2 cap = against * a_Force * StepLength();
    const Vec2 full = against * std::fabs(Vec2::dot(a_Velocity, against));
    return full.length() > cap.length() ? cap : full;
}

Vec2 GroundedCharacterController::GetStoppingForce(Vec2 a_Velocity, float a_StoppingForce) {
    const Vec2 directed = GetDirectedInputMovement();
    // Input that goes with the motion suspends braking; a product of zero, as with no input, does
    // not.
    if (Vec2::dot(directed, a_Velocity) > 0.0f) return Vec2::zero();
    if (!m_ApplyStoppingForceWhenActivelyBraking && directed.length() >= kRunInputThreshold) return Vec2::zero();
    return BrakeAlongGround(a_Velocity, a_StoppingForce);
}

// Unlike the stopping force, friction acts on the ground whatever the input is.
Vec2 GroundedCharacterController::GetFriction(Vec2 a_Velocity, Vec2 /*a_CurrentForce*/, float a_FrictionConstant) {
    if (!GetCollider()->IsGrounded()) return Vec2::zero();
    return BrakeAlongGround(a_Velocity, a_FrictionConstant);
}

// Anything but standing aligned turns a tilted capsule back upright.
void GroundedCharacterController::TryAligningWithGround() {
    ControlledCollider& collider = *GetCollider();
    if (m_AlignRotationToGroundedNormal && collider.IsGrounded()) {
        const Vec2 normal = collider.GetGroundedInfo().GetNormal();
        collider.RotateToAlignWithNormal(Vec3(normal.x, normal.y, 0.0f), RotateMethod::FromBottom);
        return;
    }
    collider.RotateToAlignWithNormal(Vec3::up(), RotateMethod::FromBottom);
}

// With the defaults a released jump at 32 is left alone until it slows to 30, then drops to 0, so
// even a short tap gets a minimum height.
void GroundedCharacterController::UpdateJumpCut() {
    ControlledCollider& collider = *GetCollider();
    const Vec2 v = collider.GetVelocity();
    float vy = v.y;
    // The motion has passed the cut speed by itself.
    if (vy <= m_JumpCutVelocity && collider.GetPreviousVelocity().y > m_JumpCutVelocity) m_JumpCutPossible = false;
    const ButtonInput* jump = m_JumpInput.get();
    const Controll* controls = OnScreenControls();
    const bool held = (jump && jump->m_IsPressed) || (controls && controls->jumping);
    if (m_JumpCutPossible && !held && vy <= m_MinAllowedJumpCutVelocity) {
        m_JumpCutPossible = false;
        vy = std::min(vy, m_JumpCutVelocity);
    }
    collider.SetVelocity({v.x, vy});
}

// A refusal leaves the press cached, so a later step may still use it until CacheJumpPress lets it
// expire.
bool GroundedCharacterController::TryDefaultJump() {
    if (!m_JumpInputIsCached) return false;
    ControlledCollider& collider = *GetCollider();
    const float now = Now();
    if (!collider.IsGrounded() && !ElapsedAtMost(now - m_LastGroundedTime, m_GroundedToleranceTime)) return false;
    // Too soon after the last jump; this also keeps the grace time from granting a second one.
    if (DidJustJump()) return false;
    Vec2 v = collider.GetVelocity();
    // Falling at 10 within the grace time, a jump of 32 would start at only 22; with the reset it
    // starts at the full 32.
    if (m_ResetVerticalSpeedOnJumpIfMovingDown) v.y = std::max(0.0f, v.y);
    // A factor of 0.5 and a last normal of (0.6, 0.8) blend to (0.3, 0.9), normalized to about
    // (0.32, 0.95), so blending does not weaken the jump.
    const Vec2 up = Vec2::lerp(Vec2::up(), m_LastGroundedNormal, m_JumpAlignedToGroundFactor).normalized();
    const Vec2 along = collider.GetGroundedInfo().GetWalkDirection(v).normalized();
    const float speed = Vec2::dot(v, along);
    // The current velocity is already part of the sum, hence the override; adding it in
    // LaunchCharacter would count it twice. A speed of 10 along the ground and a boost factor of
    // 0.2 add 2.
    Jump(v + up * m_JumpVelocity + along * speed * m_HorizontalJumpBoostFactor, true, true, true);
    return true;
}

void GroundedCharacterController::Jump(Vec2 a_Velocity, bool a_OverridePreviousVelocity, bool a_AllowLowJumps,
                                       bool a_ConsumeJumpInput) {
    if (a_AllowLowJumps) m_JumpCutPossible = true;
    if (a_ConsumeJumpInput) m_JumpInputIsCached = false;
    // Set before the event below is raised, so subscribers already see the new jump time and
    // velocity.
    m_LastJumpTime = Now();
    LaunchCharacter(a_Velocity, a_OverridePreviousVelocity);
    if (OnJump.HasSubscribers()) OnJump.Raise();
}

void GroundedCharacterController::LaunchCharacter(Vec2 a_LaunchVelocity, bool a_OverridePreviousVelocity) {
    ControlledCollider* collider = GetCollider();
    if (!collider) return;
    collider->SetVelocity(a_OverridePreviousVelocity ? a_LaunchVelocity : collider->GetVelocity() + a_LaunchVelocity);
}

ButtonInput* GroundedCharacterController::GetJumpInput() const { return m_JumpInput.get(); }

// With the default tolerance the window is 0.1 + 0.02 = 0.12 s, longer than the grace time, so the
// grace left from before a jump has run out when the next one is allowed.
bool GroundedCharacterController::DidJustJump() const {
    return ElapsedAtMost(Now() - m_LastJumpTime, m_GroundedToleranceTime + kJustJumpedMargin);
}

// The grounded time is renewed in each grounded step, so this also holds while the character
// simply stands, not just on landing.
bool GroundedCharacterController::WasJustGrounded() const {
    return ElapsedAtMost(Now() - m_LastGroundedTime, kJustGroundedTime);
}

// --- game operations ---

void GroundedCharacterController::clearJump() {
    // Clearing the cache alone would not do: a press still waiting in the button would be cached
    // again by CacheJumpPress.
    m_JumpInputIsCached = false;
    if (ButtonInput* jump = m_JumpInput.get()) jump->clearButton();
}

void GroundedCharacterController::changeVelocity(float a, float b, float c) {
    m_JumpVelocity = a;
    m_Gravity = b;
    m_AirForceApplyLimit = c;
}

// True switches on and false switches off, despite the name. Components the object lacks are
// skipped, and the movement input is cleared in both cases, so a direction held before the switch
// does not carry over.
void GroundedCharacterController::offCharacter(bool a) {
    setEnabled(a);
    if (auto* collider = getComponent<ControlledCapsuleCollider>()) collider->setEnabled(a);
    if (auto* solver = getComponent<CapsuleMovingColliderSolver>()) solver->setEnabled(a);
    if (auto* input = getComponent<PlayerInput>()) input->setEnabled(a);
    if (qm::Transform* extra = transform().find(kExtraScriptsName)) extra->gameObject().setActive(a);
    clearInputMovement();
    if (auto* guard = getComponent<CapsuleVolumeIntegrity>()) guard->setEnabled(a);
}

void GroundedCharacterController::SetPlayerInput(PlayerInput* a_PlayerInput) {
    CharacterControllerBase::SetPlayerInput(a_PlayerInput);
    ButtonInput* jump = a_PlayerInput ? a_PlayerInput->GetButton("Jump") : nullptr;
    if (!jump) {
        qm::Log::error("Jump input not set up in character input");
        return;
    }
    m_JumpInput = jump;
}

// --- animation ---

std::string GroundedCharacterController::GetCurrentSpriteStateForDefault() {
    ControlledCollider* collider = GetCollider();
    if (!collider) return "";
    if (collider->IsGrounded()) {
        if (std::fabs(GetDirectedInputMovement().x) >= kRunInputThreshold) return "Run";
        if (collider->GetGroundedInfo().IsDangling()) return "Dangling";
        return "Idle";
    }
    const Vec2 v = collider->GetVelocity();
    const bool still = std::fabs(v.x) < kStillSpeed;
    // Zero vertical speed counts as falling. While rising, the Jump states last as long as
    // DidJustJump holds, 0.12 s by default, and then the FallUp states take over.
    if (v.y <= 0.0f) return still ? "FallStraight" : "FallSide";
    if (DidJustJump()) return still ? "JumpStraight" : "JumpSide";
    return still ? "FallUpStraight" : "FallUpSide";
}
