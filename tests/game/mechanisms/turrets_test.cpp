/*
 * Builds small level scenes with beam turrets, a breakable wall and one-shot effects, runs them
 * frame by frame, and checks the beam's line points, the live effect copies, hit points, turret
 * states and respawning. The builders leave their objects in the scene's world, and the tests then
 * change component fields and advance time. Effects start from inactive template objects, so
 * counting active objects by name counts the copies. Apart from one test that passes its own frame
 * length, a frame lasts a sixtieth of a second, which is how the frame counts below turn into
 * seconds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animation_state_machine.h"
#include "engine/audio/audio_source.h"
#include "engine/log/log_capture.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_glow.h"
#include "engine/render/sprite_renderer.h"
#include "game/mechanisms/ai_shoot.h"
#include "game/mechanisms/explosion.h"
#include "game/mechanisms/hp_wall.h"
#include "game/mechanisms/shoo_t.h"
#include "mechanism_test_scene.h"

namespace {

using namespace mechanism_test;

// Objects named `name` that are active (the effect copies).
int activeCount(const qm::Transform& t, const std::string& name) {
    // Copies carry the name of their template, so the template has to stay inactive or it would be
    // counted too. activeInHierarchy also leaves out an object whose parent is switched off.
    int n = t.gameObject().name() == name && t.gameObject().activeInHierarchy() ? 1 : 0;
    for (const qm::Transform* child : t.children()) n += activeCount(*child, name);
    return n;
}

int activeCount(const Scene& s, const std::string& name) {
    int n = 0;
    // Searches the whole tree under each root, so a copy is found whether it was created at the
    // top level or under another object.
    for (const qm::GameObject* root : s.world->rootObjects()) n += activeCount(root->transform(), name);
    return n;
}

// Creates a turret of either kind with a muzzle, a line and a spark template. The fields are
// filled while the creation batch is open, because components awake when it closes. The world owns
// the objects, so the returned reference lasts no longer than they do.
template <class T>
T& addTurret(Scene& s, qm::Vec3 at, qm::Vec3 direction, const std::string& name = "Turret") {
    qm::World::CreationBatch batch(*s.world);
    qm::GameObject& spark = s.world->createObject("Spark");
    spark.setActive(false);
    qm::GameObject& go = s.world->createObject(name);
    go.transform().setPosition(at);
    qm::GameObject& muzzle = s.world->createObject("Muzzle", &go.transform());
    // This is a world position although the muzzle is a child: a turret at (-5, 1) fires from (-5,
    // 1.5).
    muzzle.transform().setPosition(at + qm::Vec3(0.0f, 0.5f, 0.0f));
    T& turret = go.addComponent<T>();
    turret.reader = &muzzle.addComponent<qm::LineRenderer>();
    turret.direction = direction;
    turret.spark = &spark;
    return turret;
}

// A wall x 3..4 across the floor; its visible part is a child.
hpWall& addWall(Scene& s, int hp) {
    qm::World::CreationBatch batch(*s.world);
    // Centre 3.5 and width 1 give the faces x = 3 and x = 4. The collider sits on this object and
    // the picture on a child, so the tests can check separately that breaking turns off both.
    qm::GameObject& go = collision_test::addBox(*s.world, {3.5f, 2.0f, 0.0f}, {1.0f, 4.0f, 1.0f}, 0.0f, "Wall");
    qm::GameObject& visible = s.world->createObject("Stones", &go.transform());
    qm::GameObject& effect = s.world->createObject("Rubble");
    effect.setActive(false);
    hpWall& wall = go.addComponent<hpWall>();
    wall.hp = hp;
    wall.sprite = &visible;
    wall.broke = &effect;
    return wall;
}

TEST_F(LevelTest, ABeamIsATwoPointLineToWhatItHitsOrTwentyUnitsLongAndNothingWhenOff) {
    scene = makeScene();
    Scene& s = *scene;
    // The direction has length 3 on purpose: the beam must still end 20 units above the muzzle, at
    // 1.5 + 20 = 21.5, so the length of the vector must not stretch it.
    ShooT& up = addTurret<ShooT>(s, {-5.0f, 1.0f, 0.0f}, {0.0f, 3.0f, 0.0f});
    steps(s, 1);
    const qm::LineRenderer& line = *up.reader;
    EXPECT_EQ(line.startWidth, 0.1f);
    EXPECT_EQ(line.endWidth, 0.1f);
    EXPECT_EQ(line.positionCount(), 0);
    up.openshoot = true;
    s.frames(1);
    ASSERT_EQ(line.positionCount(), 2);
    EXPECT_EQ(line.getPosition(0), qm::Vec3(-5.0f, 1.5f, 0.0f));
    EXPECT_VEC_NEAR(line.getPosition(1), qm::Vec3(-5.0f, 21.5f, 0.0f), kTol);
    EXPECT_EQ(activeCount(s, "Spark"), 0) << "no hit, no spark";

    up.direction = {0.0f, -1.0f, 0.0f};  // at the floor, whose top is y = 0
    s.frames(3);
    EXPECT_VEC_NEAR(line.getPosition(1), qm::Vec3(-5.0f, 0.0f, 0.0f), kTol);
    EXPECT_EQ(activeCount(s, "Spark"), 3) << "a spark every frame";
    s.frames(30);  // 0.5 s
    // One spark a frame, each living 0.5 s or 30 frames, settles at about 30 alive, although 33
    // have been made by now. The margin of one either way allows for rounding in the summed frame
    // times.
    EXPECT_LE(activeCount(s, "Spark"), 31);
    EXPECT_GE(activeCount(s, "Spark"), 29);

    up.changeFire(false);
    s.frames(1);
    EXPECT_EQ(line.positionCount(), 0);
    // 40 frames are about 0.67 s, longer than the 0.5 s that the last spark lives.
    s.frames(40);
    EXPECT_EQ(activeCount(s, "Spark"), 0) << "each spark goes after 0.5 s";
}

TEST_F(LevelTest, AWallInTheBeamShieldsTheCharacterLosingAPointAFrameUntilItBreaks) {
    scene = makeScene();
    Scene& s = *scene;
    hpWall& wall = addWall(s, 30);
    // The muzzle is at (8, 1) and fires left, so the beam meets the wall's right face at x = 4
    // before it can reach the character behind it.
    ShooT& turret = addTurret<ShooT>(s, {8.0f, 0.5f, 0.0f}, {-1.0f, 0.0f, 0.0f});
    turret.openshoot = true;
    qm::LogCapture log;
    s.frames(1);
    EXPECT_EQ(wall.hp, 29);
    // With the first frame this makes 29 frames of contact, which leaves 30 - 29 = 1 point.
    s.frames(28);
    EXPECT_EQ(wall.hp, 1);
    EXPECT_FALSE(s.switcher->IsRespawning());
    EXPECT_NEAR(turret.reader->getPosition(1).x, 4.0f, kTol) << "the beam ends on the wall";

    s.frames(1);  // the 30th frame of contact
    EXPECT_TRUE(wall.IsBroken());
    EXPECT_FALSE(wall.getComponent<qm::BoxCollider>()->enabled());
    EXPECT_FALSE(wall.sprite->activeSelf());
    EXPECT_EQ(activeCount(s, "Rubble"), 1);
    EXPECT_FALSE(s.switcher->IsRespawning());
    // The wall still stopped the beam in the frame that broke it, as its collider went off only
    // then. The character is therefore hit one frame later, not in the same one.
    s.frames(1);
    EXPECT_TRUE(s.switcher->IsRespawning()) << "the beam passes the broken wall";
    EXPECT_TRUE(log.contains(qm::LogLevel::Info, "death: beam: Turret"));
    EXPECT_EQ(wall.hp, 0) << "no more points lost once broken";
    // Together with the frame before, 61 frames have passed since the break, just over the
    // effect's 1 s.
    s.frames(60);
    EXPECT_EQ(activeCount(s, "Rubble"), 0) << "the break effect goes after 1 s";

    // After the respawn the wall stands again with all its points.
    turret.openshoot = false;
    // Ten seconds leave time for the respawn to finish. The beam had to be switched off first, or
    // the restored wall would lose a point a frame again and not stand at 30.
    s.frames(600);
    ASSERT_FALSE(s.switcher->IsRespawning());
    EXPECT_FALSE(wall.IsBroken());
    EXPECT_TRUE(wall.getComponent<qm::BoxCollider>()->enabled());
    EXPECT_TRUE(wall.sprite->activeSelf());
    EXPECT_EQ(wall.hp, 30);
}

TEST_F(LevelTest, AWallShowsItsDamageInStages) {
    scene = makeScene();
    Scene& s = *scene;
    hpWall& wall = addWall(s, 8);
    {
        qm::World::CreationBatch batch(*s.world);
        wall.cracks = &s.world->createObject("Cracks", &wall.sprite->transform()).addComponent<qm::SpriteRenderer>();
        // Four pictures share 8 points, so each covers two. The expected list fits index = lost *
        // 4 / 8: 1 point lost gives 0, 2 give 1 and 7 give 3.
        wall.crackSprites = {"", "Cracks_1", "Cracks_2", "Cracks_3"};
    }
    s.frames(1);
    std::vector<std::string> shown;
    for (int i = 0; i < 8; ++i) {
        // Read before the hit, so entry i is the picture after i hits, and the eighth hit, which
        // breaks the wall, adds no entry.
        shown.push_back(wall.cracks->spriteName());
        wall.kouHp();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"", "", "Cracks_1", "Cracks_1", "Cracks_2", "Cracks_2", "Cracks_3",
                                               "Cracks_3"}));
    EXPECT_TRUE(wall.IsBroken());
    // Raising the event directly restores the points and the first picture without a death and
    // respawn.
    InSceneLevelSwitcher::OnLevelStart.Raise();
    EXPECT_EQ(wall.hp, 8);
    EXPECT_EQ(wall.cracks->spriteName(), "");
}

// The watching turret at x = 31 looks left along y = 1.5 with a reach of 30; a block at
// x = 20 that can be switched off hides the character (x = 0) from it.
struct Watcher {
    AiShoot* turret = nullptr;
    qm::GameObject* blocker = nullptr;
    qm::SpriteGlow* glow = nullptr;
    qm::GameObject* charge = nullptr;
};

Watcher addWatcher(Scene& s) {
    Watcher w;
    // addTurret closes its own batch, so the fields set below are filled after the turret has been
    // created, but before a test runs its first frame.
    w.turret = &addTurret<AiShoot>(s, {31.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, "Watcher");
    qm::World::CreationBatch batch(*s.world);
    w.blocker = &collision_test::addBox(*s.world, {20.0f, 1.5f, 0.0f}, {0.5f, 2.0f, 1.0f}, 0.0f, "Blocker");
    w.glow = &s.world->createObject("Eye", &w.turret->transform()).addComponent<qm::SpriteGlow>();
    w.charge = &s.world->createObject("Charge");
    w.charge->setActive(false);
    w.turret->sprites.emplace_back(w.glow);
    w.turret->particle = w.charge;
    w.turret->openAi = true;
    // From x = 31 the reach ends at x = 1. A character at x = 0 is out of reach even with the
    // blocker off, which is why the timer test moves it to x = 2.
    w.turret->distance = 30.0f;
    w.turret->saveColor = qm::Color(0.0f, 0.5f, 1.0f, 1.0f);
    w.turret->tempColor = qm::Color(1.0f, 0.0f, 0.0f, 1.0f);
    return w;
}

TEST_F(LevelTest, TheWatchingTurretSeesOnlyAlongItsLineWithinItsReach) {
    scene = makeScene();
    Scene& s = *scene;
    Watcher w = addWatcher(s);
    w.blocker->getComponent<qm::BoxCollider>()->setEnabled(false);
    s.frames(2);
    for (auto [x, y, seen] : {std::tuple{0.0f, 1.0f, false}, std::tuple{1.5f, 1.0f, true},  // 29.25 away
                              std::tuple{10.0f, 4.5f, false}}) {                            // above the line
        // Reset for each case, since a sighting moves the state to 1 and would carry over into the
        // next one.
        w.turret->state = 0;
        placeCharacter(s, x, y);
        s.frames(1, 0.02);
        EXPECT_EQ(w.turret->state, seen ? 1 : 0) << x << ", " << y;
    }
}

TEST_F(LevelTest, TheWatchingTurretChargesFiresAndCoolsDownOnItsTimers) {
    scene = makeScene();
    Scene& s = *scene;
    Watcher w = addWatcher(s);
    s.frames(1);
    placeCharacter(s, 2.0f);
    s.frames(2);
    ASSERT_EQ(w.turret->state, 0);

    // Seen for one frame only.
    w.blocker->getComponent<qm::BoxCollider>()->setEnabled(false);
    // A single frame of sight must be enough to start the charge. With the blocker back, the later
    // states show that the turret goes on to fire without seeing the character.
    s.frames(1);
    w.blocker->getComponent<qm::BoxCollider>()->setEnabled(true);
    ASSERT_EQ(w.turret->state, 1);
    EXPECT_EQ(w.glow->glowColor, w.turret->tempColor);
    EXPECT_EQ(w.turret->color, 0);
    EXPECT_EQ(activeCount(s, "Charge"), 1);
    const float seenAt = w.turret->tempTime;

    std::vector<int> states;
    std::vector<float> times;
    std::vector<bool> beam;
    // 150 frames are 2.5 s, room for the 1 s charge and the 1 s after-fire. Values are stored
    // after each frame, so the same index in the three lists means the same frame.
    for (int i = 0; i < 150; ++i) {
        s.frames(1);
        states.push_back(w.turret->state);
        times.push_back(s.world->time().time());
        beam.push_back(w.turret->reader->positionCount() == 2);
    }
    // Gives -1 for a state that was not reached. The assertion on firing rejects that, and also
    // index 0, so that firing - 1 is a valid index.
    auto firstWith = [&](int state) {
        for (std::size_t i = 0; i < states.size(); ++i)
            if (states[i] == state) return static_cast<int>(i);
        return -1;
    };
    const int firing = firstWith(2), after = firstWith(3);
    ASSERT_GE(firing, 1);
    EXPECT_GT(times[firing], seenAt + 1.0f);
    EXPECT_LE(times[firing - 1], seenAt + 1.0f) << "fires in the first frame past the delay";
    EXPECT_EQ(after, firing + 1) << "the character is out of sight, so it goes to after-fire at once";
    EXPECT_TRUE(beam[firing]);
    EXPECT_FALSE(beam[firing - 1]);
    int idle = -1;
    for (int i = after; i < static_cast<int>(states.size()); ++i)
        if (states[i] == 0) {
            idle = i;
            break;
        }
    ASSERT_GT(idle, after);
    // This pair of checks pins the exact frame: the first one later than 1 s after shoottempTime
    // is idle, and the one before it is not. The beam stays on until that change.
    EXPECT_GT(times[idle], w.turret->shoottempTime + 1.0f);
    EXPECT_LE(times[idle - 1], w.turret->shoottempTime + 1.0f);
    EXPECT_TRUE(beam[idle - 1]);
    EXPECT_FALSE(beam[idle]);
    EXPECT_EQ(w.glow->glowColor, w.turret->saveColor) << "normal glow from after-fire on";
    EXPECT_FALSE(s.switcher->IsRespawning()) << "the blocker took the beam";
    EXPECT_EQ(activeCount(s, "Charge"), 0) << "the charge effect goes after 0.4 s";

    // Level starts leave the turret's state alone.
    w.turret->state = 3;
    // No frame runs between setting the state and checking it, so a change could come only from a
    // level-start handler.
    InSceneLevelSwitcher::OnLevelStart.Raise();
    EXPECT_EQ(w.turret->state, 3);
}

TEST_F(LevelTest, AnEffectRemovesItselfOnceItsAnimationHasEndedAndItsSoundHasStoppedUnlessItLoops) {
    scene = makeScene();
    Scene& s = *scene;
    std::vector<explosion*> effects;
    {
        qm::World::CreationBatch batch(*s.world);
        for (bool loops : {false, true}) {
            qm::GameObject& go = s.world->createObject(loops ? "Loop" : "Boom");
            auto& sound = go.addComponent<qm::AudioSource>();
            sound.clipName = "death";  // 0.95 s
            auto& animation = go.addComponent<qm::AnimationStateMachine>();
            qm::AnimationState burst;
            burst.name = "Burst";
            burst.motion.length = 0.5f;
            // The event time is a fraction of the clip: 1.0 means the end of the 0.5 s burst, not
            // one second.
            burst.events.push_back({"explosionEnd", 1.0f});
            animation.states.push_back(burst);
            effects.push_back(&go.addComponent<explosion>());
            effects.back()->xunhuan = loops;
        }
    }
    s.frames(1);
    for (explosion* e : effects) e->ads->play();
    s.frames(20);
    EXPECT_FALSE(effects[0]->end);
    // 41 frames or 0.68 s in, the burst is over, but the sound, started one frame late, has played
    // 0.67 of its 0.95 s. The end flag alone must not remove the effect.
    s.frames(20);  // past the burst's end
    ASSERT_EQ(activeCount(s, "Boom"), 1) << "its sound still plays";
    EXPECT_TRUE(effects[0]->end);
    // Now 1.17 s have passed since the sound began. The first effect has removed itself, so
    // effects[0] must not be read from here on, while the looping one is still there to check.
    s.frames(30);  // the sound is over
    EXPECT_EQ(activeCount(s, "Boom"), 0);
    EXPECT_EQ(activeCount(s, "Loop"), 1);
    EXPECT_TRUE(effects[1]->end);
}

}  // namespace
