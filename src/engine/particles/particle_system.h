#pragma once

#include <string>
#include <vector>

#include "engine/data/enum_info.h"
#include "engine/data/layer_mask.h"
#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/math/gradient.h"
#include "engine/math/vec2.h"
#include "engine/particles/particle.h"
#include "engine/particles/particle_random.h"
#include "engine/render/renderer_component.h"

namespace qm {

enum class EmitterShape { Cone = 0, Sphere = 1, Box = 2 };
QM_ENUM_INFO(EmitterShape, {"Cone", 0}, {"Sphere", 1}, {"Box", 2})

// A particle emitter. Particles leave from the emitter's pose (the cone opens along its
// forward axis), live in world space, fall by gravity times `gravityModifier`, and change
// size and colour over their life. With `collides` they stop at colliders of
// `collisionMask`; then, with `sendCollisionMessages`, every component of the hit object
// gets `onParticleCollision(emitter object)`. Counts follow the quality level.
// Playing: emitting, or particles still alive after `stop()`.
class ParticleSystem final : public RendererComponent {
    QM_COMPONENT(ParticleSystem)

public:
    // Emission
    bool playOnAwake = true;
    bool looping = true;
    float duration = 5.0f;
    float emissionRate = 10.0f;   // particles per second while emitting
    int burstCount = 0;           // emitted at once when play starts
    int maxParticles = 1000;
    // Far above any effect; keeps a data file from sizing particles by the billion.
    static constexpr int kMaxParticles = 10000;
    bool scaleWithQuality = true;
    int randomSeed = 1;
    // Start values, each picked between x (min) and y (max)
    Vec2 startLifetime{1.0f, 1.0f};
    Vec2 startSpeed{2.0f, 2.0f};
    Vec2 startSize{0.2f, 0.2f};
    Color startColor = Color::white();
    Color startColor2 = Color::white();
    // Shape
    EmitterShape shape = EmitterShape::Cone;
    float coneAngle = 20.0f;
    float radius = 0.1f;
    Vec3 boxSize{1.0f, 1.0f, 0.0f};
    // Over the life
    float gravityModifier = 0.0f;
    float drag = 0.0f;
    AnimationCurve sizeOverLifetime;  // no keys: constant 1
    Gradient colorOverLifetime;
    // Collision
    bool collides = false;
    LayerMask collisionMask = LayerMask::all();
    bool sendCollisionMessages = false;
    float bounce = 0.2f;
    float lifetimeLoss = 1.0f;  // fraction of the lifetime lost per hit (1 kills)
    // Drawing
    std::string sprite = "Soft";
    bool additive = true;

    ParticleSystem() { sortingLayerName = "Effects"; }

    void play();
    // Stops emitting; live particles finish their life.
    void stop();
    void clear();
    // Emits `count` particles now (scaled by the quality level when `scaleWithQuality`).
    void emit(int count);
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Advances the simulation by `dt` seconds (update() does it with the frame delta).
    void simulate(float dt);

    void visitFields(FieldVisitor& v) override;
    void awake() override;
    void onEnable() override;
    void update() override;
    void collectDraws(RenderContext& context) override;

private:
    void spawn(int count);
    void spawnOne();
    int scaled(int count);
    void moveAndCollide(float dt, std::vector<RefBase>& hitObjects);

    std::vector<Particle> particles_;
    ParticleRandom random_;
    bool emitting_ = false;
    bool playedOnce_ = false;
    float elapsed_ = 0.0f;
    float emitAccumulator_ = 0.0f;
};

}  // namespace qm
