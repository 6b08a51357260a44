/*
 * Drives particle systems inside a small test world and checks how many particles exist, how they
 * move and what they report to the objects they hit. A test takes an emitter from the fixture with
 * automatic emission off, sets the few fields it cares about, then calls emit or play, steps
 * frames and reads the live particles. The collision tests add a floor whose recorder collects the
 * emitter names passed to it. One frame is 0.02 s, so the frame counts below are chosen against
 * lifetimes and travel times.
 */
#include <gtest/gtest.h>

#include "engine/data/data_problems.h"
#include "engine/data/scene_loader.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/box_collider.h"
#include "engine/render/quality_settings.h"
#include "support/test_world.h"

namespace qm {
namespace {

// Counts particle hits on its object, by emitter.
class HitRecorder final : public Component {
    QM_COMPONENT(HitRecorder)

public:
    // One entry per callback with repeats kept, so the size is the number of reported hits.
    std::vector<std::string> emitters;
    void onParticleCollision(GameObject& emitter) override { emitters.push_back(emitter.name()); }
};

struct ParticleFixture : ::testing::Test {
    std::unique_ptr<World> world = test::makeWorld();
    // Equal ends make a range a fixed value, so a particle from here lives 1 s and starts at rest.
    // With the rate at zero and playOnAwake off, particles appear only when a test asks for them.
    ParticleSystem& emitter(const char* name = "Emitter") {
        GameObject& go = world->createObject(name);
        auto& ps = go.addComponent<ParticleSystem>();
        ps.playOnAwake = false;
        ps.emissionRate = 0.0f;
        ps.startLifetime = {1.0f, 1.0f};
        ps.startSpeed = {0.0f, 0.0f};
        return ps;
    }
    void frames(int n) { test::stepFrames(*world, n); }
};

TEST_F(ParticleFixture, EmitCountsFollowTheQualityLevel) {
    struct Case {
        int level;
        int asked;
        int expected;
    };
    // Levels 6 and 5 give the full count, level 3 gives 7 of 10 and level 0 gives 3 of 10. Asking
    // for one at level 0 still gives one, while asking for none gives none.
    const Case cases[] = {{6, 10, 10}, {5, 10, 10}, {3, 10, 7}, {0, 10, 3}, {0, 1, 1}, {0, 0, 0}};
    for (const Case& c : cases) {
        // Set before emit, because the count is read straight afterwards with no frame in between.
        QualitySettings::of(*world).setLevel(c.level);
        // A fresh emitter per case starts from zero particles, so counts do not add up across
        // cases.
        auto& ps = emitter();
        ps.emit(c.asked);
        EXPECT_EQ(ps.particleCount(), c.expected) << "level " << c.level << " asked " << c.asked;
    }
    // The loop leaves the world at level 0, where a scaled emitter would give 3 of 10, so getting
    // 10 proves the opt-out.
    auto& unscaled = emitter();
    unscaled.scaleWithQuality = false;
    unscaled.emit(10);
    EXPECT_EQ(unscaled.particleCount(), 10);
}

// A data file once sized an emitter by the billion (2e9 particles, 15 GB) or overflowed its
// count with a huge rate: counts have a range and a step emits at most a full system.
TEST_F(ParticleFixture, CountsFromDataStayWithinTheirRangeAndAHugeRateFillsOneSystem) {
    DataProblems problems;
    // The rate 3e38 still fits in a float and is no data problem, but one 0.02 s step would owe
    // about 6e36 particles, far more than an int can count.
    SceneLoader(*world, problems).loadSceneJson(nlohmann::json::parse(R"({"objects": [
        {"name": "Huge", "components": [{"type": "ParticleSystem", "maxParticles": 2000000000, "burstCount": -1}]},
        {"name": "Fast", "components": [{"type": "ParticleSystem", "emissionRate": 3e38, "maxParticles": 50,
                                         "startLifetime": [9, 9]}]}]})"),
                                                "x.json");
    // Both problems belong to the first object. They are expected with burstCount first although
    // the text names maxParticles first; nlohmann::json keeps object keys sorted by default.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems.all()[0].text(), "x.json: /objects/0/components/0/burstCount: expected an integer from 0 to 10000");
    EXPECT_EQ(problems.all()[1].text(), "x.json: /objects/0/components/0/maxParticles: expected an integer from 0 to 10000");
    EXPECT_EQ(world->find("Huge")->getComponent<ParticleSystem>()->maxParticles, 1000) << "the default stays";
    // Three frames are 0.06 s against a 9 s lifetime, so nothing expires and the count must sit
    // exactly at the cap of 50.
    frames(3);
    EXPECT_EQ(world->find("Fast")->getComponent<ParticleSystem>()->particleCount(), 50);
}

TEST_F(ParticleFixture, ParticlesLiveTheirLifetimeAndStopLetsThemFinish) {
    auto& ps = emitter();
    ps.startLifetime = {0.5f, 0.5f};
    ps.emissionRate = 50.0f;
    ps.play();
    frames(10);  // 0.2 s of emission
    EXPECT_TRUE(ps.isEmitting());
    int alive = ps.particleCount();
    // 50 per second for 0.2 s makes 10; the tolerance of one allows for rounding at a step
    // boundary.
    EXPECT_NEAR(alive, 10, 1);
    ps.stop();
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying()) << "live particles keep the system playing";
    // Time is now 0.6 s, so particles born before 0.1 s are gone and those born later are still
    // alive.
    frames(20);  // the first ones reach their half second
    EXPECT_LT(ps.particleCount(), alive);
    EXPECT_GT(ps.particleCount(), 0);
    // Time is now 0.8 s; the last birth was at about 0.2 s, so the last death falls near 0.7 s.
    frames(10);  // past every particle's half second
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticleFixture, ClearRemovesLiveParticlesAndOneShotsStopAfterTheirDuration) {
    auto& ps = emitter();
    ps.emit(20);
    ps.clear();
    EXPECT_EQ(ps.particleCount(), 0);
    ps.looping = false;
    ps.duration = 0.1f;
    ps.emissionRate = 100.0f;
    ps.play();
    // Steps 0.2 s, twice the duration. Emission covers only the first 0.1 s, which at 100 per
    // second makes 10, and the 1 s lifetime keeps them all alive for the count.
    frames(10);
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_NEAR(ps.particleCount(), 10, 1);
}

TEST_F(ParticleFixture, ParticlesLeaveAlongTheEmitterForwardAxisAndFall) {
    auto& ps = emitter();
    // No cone and no radius removes the random spread, so the start velocity is exactly the
    // forward axis, here turned onto +x, times the speed.
    ps.coneAngle = 0.0f;
    ps.radius = 0.0f;
    ps.startSpeed = {3.0f, 3.0f};
    ps.gravityModifier = 1.0f;
    ps.transform().setPosition({1, 2, 0});
    ps.transform().setRotation(Quat::fromTo(Vec3::forward(), Vec3::right()));
    ps.emit(1);
    ASSERT_EQ(ps.particleCount(), 1);
    // Read before any frame runs, since gravity would already have changed the y velocity.
    EXPECT_NEAR(ps.particles()[0].velocity.x, 3.0f, 1e-4f);
    EXPECT_NEAR(ps.particles()[0].velocity.y, 0.0f, 1e-4f);
    // At speed 3 for 0.2 s the particle travels about 0.6, from x = 1 to about 1.6.
    frames(10);
    const Particle& p = ps.particles()[0];
    EXPECT_GT(p.position.x, 1.5f);
    EXPECT_LT(p.position.y, 2.0f);
    EXPECT_LT(p.velocity.y, 0.0f);
}

TEST_F(ParticleFixture, EmissionIsRepeatableForTheSameSeed) {
    auto& a = emitter("A");
    auto& b = emitter("B");
    for (ParticleSystem* ps : {&a, &b}) {
        // Speed and direction now vary per particle, so equal velocities can only come from equal
        // random streams. Neither emitter sets a seed, and their different names must not matter.
        ps->startSpeed = {1.0f, 4.0f};
        ps->coneAngle = 40.0f;
        ps->emit(5);
    }
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a.particles()[i].velocity, b.particles()[i].velocity);
}

struct CollisionFixture : ParticleFixture {
    HitRecorder* floor = nullptr;
    // Differs from layer 3, which the mask test uses as a layer the floor is not on.
    int levelLayer = 8;
    void SetUp() override {
        GameObject& go = world->createObject("Floor");
        go.setLayer(levelLayer);
        // Centred at y = -1 and 1 high, the floor has its top face at y = -0.5.
        go.transform().setPosition({0, -1, 0});
        go.addComponent<BoxCollider>().setSize({10, 1, 4});
        floor = &go.addComponent<HitRecorder>();
    }
    // Particles start at y = 2 and go straight down at speed 10, so they cover the 2.5 to the
    // floor in about 0.25 s, or 13 frames. Their 2 s lifetime outlasts the frames stepped in these
    // tests, so a missing particle was stopped by the collider and did not just expire.
    ParticleSystem& rain(LayerMask mask, bool report) {
        auto& ps = emitter("Rain");
        ps.transform().setPosition({0, 2, 0});
        ps.transform().setRotation(Quat::fromTo(Vec3::forward(), Vec3::down()));
        ps.coneAngle = 0.0f;
        ps.startSpeed = {10.0f, 10.0f};
        ps.startLifetime = {2.0f, 2.0f};
        ps.collides = true;
        ps.collisionMask = mask;
        ps.sendCollisionMessages = report;
        return ps;
    }
};

TEST_F(CollisionFixture, AParticleHittingAColliderTellsTheHitObjectWhichEmitterHitIt) {
    auto& ps = rain(LayerMask::only(levelLayer), true);
    ps.emit(3);
    frames(30);
    // Checked first because the loop below would pass on an empty list.
    EXPECT_FALSE(floor->emitters.empty());
    for (const auto& name : floor->emitters) EXPECT_EQ(name, "Rain");
    EXPECT_EQ(ps.particleCount(), 0) << "particles die on the hit by default";
}

TEST_F(CollisionFixture, MaskAndReportingDecideWhetherAHitCounts) {
    auto& ignoring = rain(LayerMask::only(3), true);
    ignoring.emit(2);
    frames(30);
    EXPECT_TRUE(floor->emitters.empty()) << "a layer outside the mask is passed through";
    EXPECT_EQ(ignoring.particleCount(), 2);

    auto& silent = rain(LayerMask::only(levelLayer), false);
    silent.emit(2);
    frames(30);
    // The ignoring emitter added no entry above, so an empty list here also speaks for the silent
    // one.
    EXPECT_TRUE(floor->emitters.empty());
    EXPECT_EQ(silent.particleCount(), 0) << "still stopped by the collider";
}

TEST_F(CollisionFixture, BouncingParticlesSurviveWithPartialLifetimeLoss) {
    auto& ps = rain(LayerMask::only(levelLayer), true);
    ps.lifetimeLoss = 0.1f;
    ps.bounce = 0.5f;
    ps.emit(1);
    // 0.4 s covers the first hit at about 0.25 s and ends while the slowed particle is on its way
    // back up, hence exactly one report.
    frames(20);
    ASSERT_EQ(ps.particleCount(), 1);
    EXPECT_GE(ps.particles()[0].position.y, -0.5f) << "stays above the floor's top face";
    EXPECT_EQ(floor->emitters.size(), 1u);
}

}  // namespace
}  // namespace qm
