/*
 * Drives a World one frame at a time and checks when component hooks run, when destroyed objects
 * go, how lookups walk the hierarchy and how frame time turns into physics steps. The probes write
 * entries such as "A.awake" into the fixture's shared journal, and the tests compare that journal,
 * or one object's part of it, with the expected order. Where a later change is under test, the
 * journal is cleared after a first frame so that the startup hooks don't mix in.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "support/test_world.h"

namespace qm {
namespace {

using test::Probe;

class LifecycleTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order of declaration, so this one must stay above the
    // world.
    std::vector<std::string> journal;  // outlives the world, whose shutdown still reports
    std::unique_ptr<World> world = test::makeWorld();

    // The journal and order are set before the component is added, because adding to an active
    // object outside a batch runs awake and onEnable inside the call.
    Probe& probe(GameObject& go, int order = 0) {
        auto p = std::make_unique<Probe>();
        p->journal = &journal;
        p->order = order;
        return static_cast<Probe&>(go.addComponent(std::move(p)));
    }
    // Keeps the journal order and cuts the prefix off, so "A.awake" with "A." gives "awake". The
    // dot belongs in the prefix, or objects whose names merely begin alike would match too.
    std::vector<std::string> hooksOf(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& j : journal)
            if (j.rfind(prefix, 0) == 0) out.push_back(j.substr(prefix.size()));
        return out;
    }
};

TEST_F(LifecycleTest, FirstFrameRunsAwakeEnableStartThenStepsAndUpdates) {
    GameObject& a = world->createObject("A");
    probe(a);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.awake", "A.onEnable"}));
    world->runFrame(0.02);
    EXPECT_EQ(hooksOf("A."), (std::vector<std::string>{"awake", "onEnable", "start", "physicsStep", "update",
                                                       "lateUpdate"}));
}

TEST_F(LifecycleTest, StartRunsAfterEveryAwakeOfTheBatch) {
    {
        // Holds the hooks back until the scope closes, so both objects exist before either awake
        // runs.
        World::CreationBatch batch(*world);
        GameObject& a = world->createObject("A");
        probe(a);
        GameObject& b = world->createObject("B");
        probe(b);
        EXPECT_TRUE(journal.empty()) << "nothing runs while the batch is open";
    }
    world->runFrame(0.0);
    auto firstStart = std::find_if(journal.begin(), journal.end(), [](auto& s) { return s.ends_with(".start"); });
    auto lastAwake = std::find(journal.begin(), journal.end(), "B.awake");
    // B is created last, so its awake ends the batch. If it were missing, find would give end()
    // and the comparison would fail.
    EXPECT_LT(lastAwake - journal.begin(), firstStart - journal.begin());
}

TEST_F(LifecycleTest, DeactivationDisablesSubtreeAndReactivationReEnablesWithoutSecondAwakeOrStart) {
    GameObject& parent = world->createObject("P");
    GameObject& child = world->createObject("C", &parent.transform());
    probe(child);
    world->runFrame(0.02);
    journal.clear();
    // Switches off the child through its parent; the child's own flag stays true, which is why it
    // comes back with the parent below.
    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    world->runFrame(0.02);
    EXPECT_EQ(hooksOf("C."), (std::vector<std::string>{"onDisable"}));
    journal.clear();
    parent.setActive(true);
    world->runFrame(0.02);
    EXPECT_EQ(hooksOf("C."), (std::vector<std::string>{"onEnable", "physicsStep", "update", "lateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectGetsNoAwakeUntilActivated) {
    GameObject& a = world->createObject("A");
    // Has to come before the probe is added, or awake would already have run.
    a.setActive(false);
    probe(a);
    world->runFrame(0.02);
    EXPECT_TRUE(journal.empty());
    // Activation runs both hooks within the call, without waiting for a frame.
    a.setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.awake", "A.onEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButNotStartedOrUpdated) {
    GameObject& a = world->createObject("A");
    {
        // The batch leaves time to disable the probe before its hooks run; without it, onEnable
        // would be in the journal already.
        World::CreationBatch batch(*world);
        Probe& p = probe(a);
        p.setEnabled(false);
    }
    world->runFrame(0.02);
    EXPECT_EQ(hooksOf("A."), (std::vector<std::string>{"awake"}));
}

TEST_F(LifecycleTest, DestructionIsDeferredToTheEndOfTheFrameAndClearsHandles) {
    GameObject& a = world->createObject("A");
    GameObject& child = world->createObject("Child", &a.transform());
    Probe& p = probe(child);
    Ref<GameObject> ra(a);
    Ref<Probe> rp(p);
    world->runFrame(0.02);
    journal.clear();
    world->destroy(a);
    EXPECT_TRUE(ra) << "still alive until the frame ends";
    EXPECT_TRUE(a.isMarkedForDestruction());
    world->runFrame(0.02);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rp);
    EXPECT_EQ(rp.get(), nullptr);
    // The destroyed child still ran this frame, then was disabled and destroyed.
    auto hooks = hooksOf("Child.");
    // Guards the size() - 2 index below.
    ASSERT_GE(hooks.size(), 2u);
    EXPECT_EQ(hooks[hooks.size() - 2], "onDisable");
    EXPECT_EQ(hooks.back(), "onDestroy");
    EXPECT_EQ(world->find("A"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsGameTime) {
    GameObject& a = world->createObject("A");
    Ref<GameObject> ra(a);
    world->destroy(a, 0.1f);
    // The object is alive after four frames and gone after six, so the delay runs out in the fifth
    // or sixth.
    test::stepFrames(*world, 4);
    EXPECT_TRUE(ra);
    test::stepFrames(*world, 2);
    EXPECT_FALSE(ra);
}

TEST_F(LifecycleTest, ComponentsRunByExecutionOrderThenCreation) {
    GameObject& a = world->createObject("Late");
    // Creation order alone would give Late, Early, Mid; the orders 10, -5, 0 must turn that into
    // Early, Mid, Late.
    probe(a, 10);
    GameObject& b = world->createObject("Early");
    probe(b, -5);
    GameObject& c = world->createObject("Mid");
    probe(c, 0);
    world->runFrame(0.02);
    std::vector<std::string> steps;
    for (const auto& j : journal)
        if (j.ends_with(".physicsStep")) steps.push_back(j);
    EXPECT_EQ(steps, (std::vector<std::string>{"Early.physicsStep", "Mid.physicsStep", "Late.physicsStep"}));
}

TEST_F(LifecycleTest, ComponentLookupsFollowTheHierarchy) {
    GameObject& root = world->createObject("Player");
    GameObject& sprite = world->createObject("Sprite", &root.transform());
    GameObject& hidden = world->createObject("Hidden", &root.transform());
    Probe& p = probe(sprite);
    Probe& h = probe(hidden);
    hidden.setActive(false);
    // Lookups skip inactive objects unless true is passed, so Hidden's probe counts in the third
    // call but not in the first two.
    EXPECT_EQ(root.getComponentInChildren<Probe>(), &p);
    EXPECT_EQ(root.getComponentsInChildren<Probe>().size(), 1u);
    EXPECT_EQ(root.getComponentsInChildren<Probe>(true).size(), 2u);
    // The upward search begins at the object itself, so the sprite's own transform is found before
    // the root's.
    EXPECT_EQ(sprite.getComponentInParent<Transform>(), &sprite.transform());
    EXPECT_EQ(world->find("Player/Sprite"), &sprite);
    EXPECT_EQ(world->find("Player/Hidden"), nullptr);
    EXPECT_EQ(world->find("Player/Hidden", true), &hidden);
    EXPECT_EQ(world->find("Sprite"), nullptr) << "a path starts at a root";
    EXPECT_EQ(world->findByName("Sprite"), &sprite);
    EXPECT_EQ(world->findByName("Hidden"), nullptr);
    EXPECT_EQ(world->findByName("Hidden", true), &hidden);
    EXPECT_EQ(world->findObjectOfType<Probe>(), &p);
    EXPECT_EQ(world->findObjectsOfType<Probe>(true).size(), 2u);
    EXPECT_EQ(sprite.path(), "Player/Sprite");
    (void)h;
}

TEST_F(LifecycleTest, PhysicsStepsFollowAccumulatedTimeWithStallCap) {
    GameObject& a = world->createObject("A");
    Probe& p = probe(a);
    // One frame brings 0.0167 s, less than a step of 0.02. The second makes 0.0333 s, which pays
    // for one step and leaves 0.0133 s for the next frame.
    world->runFrame(1.0 / 60.0);
    EXPECT_EQ(p.steps, 0);
    world->runFrame(1.0 / 60.0);
    EXPECT_EQ(p.steps, 1);
    world->runFrame(1.0 / 60.0);
    EXPECT_EQ(p.steps, 2);  // 0.05 s fed: two steps of 0.02
    world->runFrame(5.0);   // a stall feeds at most 0.1 s
    // About 0.01 s was left over; with the capped 0.1 s that makes 0.11 s, so five more steps run.
    EXPECT_EQ(p.steps, 7);
    world->time().setTimeScale(0.0f);
    world->runFrame(0.5);
    EXPECT_EQ(p.steps, 7);
    // Updates count frames and not game time: all five frames ran one, including the frame with
    // time scale 0.
    EXPECT_EQ(p.updates, 5);
}

class TimeReader : public Component {
    QM_COMPONENT(TimeReader)
public:
    std::vector<float> stepTimes, stepDeltas;
    void physicsStep() override {
        stepTimes.push_back(time().time());
        stepDeltas.push_back(time().deltaTime());
    }
};

TEST_F(LifecycleTest, InsideThePhysicsStepTimeReadsStepTimeAndFixedDelta) {
    GameObject& a = world->createObject("A");
    auto& r = a.addComponent<TimeReader>();
    // 0.045 s holds two steps, ending at 0.02 and 0.04, with 0.005 s left over. After the frame,
    // deltaTime gives the frame's length again.
    world->runFrame(0.045);
    ASSERT_EQ(r.stepTimes.size(), 2u);
    EXPECT_FLOAT_EQ(r.stepTimes[0], 0.02f);
    EXPECT_FLOAT_EQ(r.stepTimes[1], 0.04f);
    EXPECT_FLOAT_EQ(r.stepDeltas[0], 0.02f);
    EXPECT_FLOAT_EQ(world->time().deltaTime(), 0.045f);
}

}  // namespace
}  // namespace qm
