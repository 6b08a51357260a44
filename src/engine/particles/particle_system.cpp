/*
 * Runs a particle emitter: it creates particles, moves them, bounces them off colliders and turns
 * them into camera-facing quads. Each update calls simulate(), which first spawns what the
 * emission rate owes, then moves and culls the particles, and last notifies the objects that were
 * hit. emit() and the rate path share spawn(), which enforces the particle cap. Random choices
 * come from one seeded generator, so the order in which values are drawn is part of the result.
 * collectDraws() only reads the particles and relies on the simulation having removed expired
 * ones.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/quad_builder.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_context.h"
#include "engine/render/renderer.h"

namespace qm {

namespace {
const Vec3 kGravity{0.0f, -9.81f, 0.0f};
}

void ParticleSystem::visitFields(FieldVisitor& v) {
    v.header("Emission");
    v.field("playOnAwake", playOnAwake);
    v.field("looping", looping);
    v.field("duration", duration, "seconds of emission per cycle");
    v.field("emissionRate", emissionRate, "particles per second while emitting");
    v.field("burstCount", burstCount, {0, kMaxParticles}, "particles emitted at once when play starts");
    v.field("maxParticles", maxParticles, {0, kMaxParticles});
    v.field("scaleWithQuality", scaleWithQuality);
    v.field("randomSeed", randomSeed);
    v.header("Start");
    v.field("startLifetime", startLifetime, "seconds, min and max");
    v.field("startSpeed", startSpeed, "units per second, min and max");
    v.field("startSize", startSize, "units, min and max");
    v.field("startColor", startColor);
    v.field("startColor2", startColor2, "start colours are picked between the two");
    v.header("Shape");
    v.field("shape", shape);
    v.field("coneAngle", coneAngle, "degrees around the forward axis");
    v.field("radius", radius);
    v.field("boxSize", boxSize);
    v.header("Over the life");
    v.field("gravityModifier", gravityModifier);
    v.field("drag", drag);
    v.field("sizeOverLifetime", sizeOverLifetime);
    v.field("colorOverLifetime", colorOverLifetime);
    v.header("Collision");
    v.field("collides", collides);
    v.field("collisionMask", collisionMask);
    v.field("sendCollisionMessages", sendCollisionMessages);
    v.field("bounce", bounce);
    v.field("lifetimeLoss", lifetimeLoss, "fraction of the lifetime lost per hit; 1 kills");
    v.header("Drawing");
    v.field("sprite", sprite, "sprite library name");
    v.field("additive", additive, "add light rather than cover");
    visitRendererFields(v);
}

void ParticleSystem::awake() { random_.reseed(static_cast<std::uint32_t>(randomSeed)); }

void ParticleSystem::onEnable() {
    // play() sets playedOnce_, so disabling and enabling again does not restart the effect, and an
    // earlier explicit play() also suppresses the automatic start.
    if (playOnAwake && !playedOnce_) play();
}

// Restarts the emission clock but keeps live particles, so calling it during play adds another
// burst on top of them.
void ParticleSystem::play() {
    playedOnce_ = true;
    emitting_ = true;
    elapsed_ = 0.0f;
    emitAccumulator_ = 0.0f;
    if (burstCount > 0) emit(burstCount);
}

void ParticleSystem::stop() { emitting_ = false; }

void ParticleSystem::clear() { particles_.clear(); }

int ParticleSystem::scaled(int count) {
    if (!scaleWithQuality) return count;
    return QualitySettings::of(world()).scaledCount(count);
}

// Quality scaling happens here and not in spawn(), because simulate() has already scaled its rate
// and would otherwise be scaled twice.
void ParticleSystem::emit(int count) { spawn(scaled(count)); }

void ParticleSystem::spawn(int count) {
    // Requests beyond the cap are dropped, not queued: with 990 live, a limit of 1000 and a count
    // of 50, only 10 appear.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) spawnOne();
}

// Builds one particle in the emitter's local frame, then places it in the world with the emitter's
// rotation and position; its scale is not applied. Adding, removing or reordering random draws
// changes every later particle for a given seed.
void ParticleSystem::spawnOne() {
    const Transform& t = transform();
    Quat rot = t.rotation();
    Vec3 origin = t.position();
    Vec3 offset{};
    Vec3 dir = Vec3::forward();
    switch (shape) {
        case EmitterShape::Cone: {
            float a = random_.range(0.0f, 2.0f * mathf::kPi);
            // The clamp keeps the tangent finite, as it grows without bound towards 90 degrees.
            // The square root spreads directions evenly over the cone's cross-section instead of
            // crowding the axis: at 45 degrees, a draw of 0.25 gives a spread of 0.5, about 26.6
            // degrees off axis.
            float spread = std::tan(mathf::clamp(coneAngle, 0.0f, 89.0f) * mathf::kDeg2Rad) * std::sqrt(random_.value());
            float r = radius * std::sqrt(random_.value());
            offset = {std::cos(a) * r, std::sin(a) * r, 0.0f};
            // Uses the same angle as the offset, so particles lean outward from the point where
            // they start.
            dir = Vec3{std::cos(a) * spread, std::sin(a) * spread, 1.0f}.normalized();
            break;
        }
        case EmitterShape::Sphere: {
            // A uniform z with a uniform angle around it covers the sphere's surface evenly; two
            // uniform angles would crowd the poles.
            float z = random_.range(-1.0f, 1.0f);
            float a = random_.range(0.0f, 2.0f * mathf::kPi);
            float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
            dir = {std::cos(a) * s, std::sin(a) * s, z};
            // The distance is uniform along the radius, so starting points are denser near the
            // centre.
            offset = dir * (radius * random_.value());
            break;
        }
        case EmitterShape::Box:
            // Braced arguments are evaluated left to right, so the draws are fixed as x, y, z. The
            // direction stays forward for a box.
            offset = {random_.range(-0.5f, 0.5f) * boxSize.x, random_.range(-0.5f, 0.5f) * boxSize.y,
                      random_.range(-0.5f, 0.5f) * boxSize.z};
            break;
    }
    Particle p;
    p.position = origin + rot * offset;
    p.velocity = rot * dir * random_.range(startSpeed.x, startSpeed.y);
    // The floor keeps the lifetime above zero, since collectDraws() divides the age by it.
    p.lifetime = std::max(1e-3f, random_.range(startLifetime.x, startLifetime.y));
    p.size = random_.range(startSize.x, startSize.y);
    // One draw serves all channels, so colours lie on the straight blend between the two ends.
    p.color = Color::lerpUnclamped(startColor, startColor2, random_.value());
    p.spin = random_.range(0.0f, 360.0f);
    particles_.push_back(p);
}

void ParticleSystem::update() { simulate(time().deltaTime()); }

void ParticleSystem::simulate(float dt) {
    if (dt <= 0.0f) return;
    if (emitting_) {
        // A one-shot emits only for the part of this step that is still within its duration.
        float active = looping ? dt : std::clamp(duration - elapsed_, 0.0f, dt);
        elapsed_ += dt;
        // Fractions carry over between steps: at 10 per second and full scale, steps of 0.016 s
        // add 0.16 each, so the seventh reaches 1.12, spawns one particle and leaves 0.12.
        emitAccumulator_ += emissionRate * (scaleWithQuality ? QualitySettings::of(world()).particleScale() : 1.0f) * active;
        // At most a full system's worth per step: a huge rate must not overflow the count.
        emitAccumulator_ = std::min(emitAccumulator_, static_cast<float>(maxParticles));
        // The small bias lets a sum that rounding left just under a whole number count as whole;
        // the remainder can then fall slightly below zero, hence the max on the next line.
        int n = static_cast<int>(emitAccumulator_ + 1e-4f);
        emitAccumulator_ = std::max(0.0f, emitAccumulator_ - static_cast<float>(n));
        // Spawning precedes the move, so new particles age and travel by the full dt in this same
        // step.
        spawn(n);
        if (!looping && elapsed_ >= duration - 1e-6f) emitting_ = false;
    }
    std::vector<RefBase> hitObjects;
    moveAndCollide(dt, hitObjects);
    // Told after the whole step, so a handler that clears or destroys us is safe.
    for (const RefBase& ref : hitObjects) {
        // An earlier handler may have destroyed this object, in which case the reference yields
        // null.
        auto* go = static_cast<GameObject*>(ref.object());
        if (!go) continue;
        // Works from a copy of the list, since a handler that adds a component could invalidate an
        // iteration over the original.
        std::vector<Component*> targets;
        for (const auto& c : go->components()) targets.push_back(c.get());
        Ref<Component> self(this);
        for (Component* c : targets)
            if (c->isActiveAndEnabled() && self) c->onParticleCollision(gameObject());
    }
}

// Ages, moves and collides each particle, and packs the survivors to the front in their existing
// order. Objects that were hit are only recorded here, so no handler runs while the vector is
// being rewritten.
void ParticleSystem::moveAndCollide(float dt, std::vector<RefBase>& hitObjects) {
    PhysicsWorld* physics = collides ? &PhysicsWorld::of(world()) : nullptr;
    // Without the floor, strong drag would reverse the motion: drag 30 with dt 0.05 gives 1 - 1.5
    // = -0.5, which becomes 0.
    float dragFactor = std::max(0.0f, 1.0f - drag * dt);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + kGravity * (gravityModifier * dt)) * dragFactor;
        Vec3 step = p.velocity * dt;
        float dist = step.length();
        RaycastHit hit;
        // The distance test also protects the division that makes the ray direction unit length.
        if (physics && dist > 1e-6f &&
            physics->raycast(p.position, step / dist, hit, dist, collisionMask, TriggerRule::Ignore)) {
            if (sendCollisionMessages && hit.collider) {
                RefBase target(&hit.collider->gameObject());
                // Each object is listed once per step, however many particles strike it.
                if (std::find(hitObjects.begin(), hitObjects.end(), target) == hitObjects.end()) hitObjects.push_back(target);
            }
            // A hit costs life by adding age, so it also advances the size and colour curves. With
            // a lifetime of 2 and a loss of 0.25, each hit adds 0.5 s.
            p.age += p.lifetime * lifetimeLoss;
            if (p.age >= p.lifetime) continue;
            Vec3 n = hit.normal;
            // Mirrors the velocity about the surface, then scales all of it, sideways motion
            // included: (3, -4, 0) on a floor with normal (0, 1, 0) becomes (3, 4, 0), and a
            // bounce of 0.2 leaves (0.6, 0.8, 0).
            p.velocity = (p.velocity - n * (2.0f * Vec3::dot(p.velocity, n))) * bounce;
            // Lifts the particle slightly off the surface so the next ray does not start on it.
            // The rest of this step's travel is dropped.
            p.position = hit.point + n * 0.01f;
        } else {
            p.position += step;
        }
        // kept never exceeds i, so this writes only to slots that have already been read.
        particles_[kept++] = p;
    }
    particles_.resize(kept);
}

void ParticleSystem::collectDraws(RenderContext& context) {
    if (particles_.empty()) return;
    auto s = context.renderer.sprites().find(sprite);
    if (!s) return;
    // The whole system is one draw item, with its depth taken from the emitter's position and not
    // from single particles.
    DrawItem& item = addItem(context, context.depthOf(transform().position()));
    item.values.setColor("_Color", Color::white());
    applyRendererValues(item);
    item.call.shader = context.renderer.shaders().find("unlit").get();
    item.call.texture = s->texture.get();
    item.call.blend = additive ? BlendMode::Additive : BlendMode::Alpha;
    item.call.vertices.reserve(particles_.size() * 6);
    Rect uv = s->uv();
    float aspect = s->rect.height / std::max(1.0f, s->rect.width);
    bool sizeCurve = !sizeOverLifetime.keys.empty();
    for (const Particle& p : particles_) {
        // Stays below 1, because moveAndCollide() drops a particle once its age reaches its
        // lifetime.
        float t = p.age / p.lifetime;
        float size = p.size * (sizeCurve ? sizeOverLifetime.evaluate(t) : 1.0f);
        Color c = p.color * colorOverLifetime.evaluate(t);
        // Stretched sprites (rain) line up with their motion; round ones face the camera.
        Vec3 right = context.cameraRight;
        Vec3 up = context.cameraUp;
        // Only sprites more than 1.5 times as tall as wide are turned, and only above a speed of
        // 0.01, below which the direction of motion means little.
        if (aspect > 1.5f && p.velocity.sqrLength() > 1e-4f) {
            up = p.velocity.normalized();
            // At right angles to both the motion and the view direction, so the long quad turns
            // its flat side to the camera.
            right = Vec3::cross(up, context.cameraForward).normalized();
        }
        float hw = size * 0.5f;
        float hh = size * 0.5f * aspect;
        Vec3 corners[4] = {p.position - right * hw - up * hh, p.position + right * hw - up * hh,
                           p.position + right * hw + up * hh, p.position - right * hw + up * hh};
        QuadBuilder::addCorners(item.call.vertices, corners, uv, c);
    }
}

}  // namespace qm
