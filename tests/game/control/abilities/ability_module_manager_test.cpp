/*
 * Checks how the ability manager copies its module templates, picks the module to run, and
 * switches, locks, unlocks and resets modules. Scripted probe modules stand in for real abilities:
 * a test sets their answers, steps the world and compares the shared journal of calls. Most
 * expectations compare exact sequences, so the order of calls inside one step is part of what is
 * pinned down. Later tests reach the same lock lists through a trigger zone and a level start
 * component.
 */
#include "game/control/ability_module_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ability_test_scene.h"
#include "engine/log/log_capture.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/collision/capsule_moving_collider_solver.h"
#include "game/control/ability_unlock_trigger.h"
#include "game/control/level_start_ability_lock.h"

using namespace ability_test;

namespace {

// A module whose answers the test sets, and that writes what is asked of it into a journal.
class ProbeModule final : public AbilityModule {
    QM_COMPONENT(ProbeModule)

public:
    // Both answers can be changed between steps, or even during one through onFixedUpdate; the
    // manager gets the new value the next time it asks.
    bool applicable = false;
    bool canEnd = true;
    // Counts IsApplicable calls, so a test can prove that a module was never asked, which the
    // journal does not show.
    int questions = 0;
    // Counts ResetState calls. Initialisation accounts for the first, so a module fresh from
    // make() stands at 1 and one later unlock brings it to 2.
    int resets = 0;
    // Not owned. While it is null nothing is recorded, which keeps the probe usable without a
    // fixture.
    std::vector<std::string>* journal = nullptr;
    std::function<void()> onFixedUpdate;
    // Registers a contact point on this object, at x = this value.
    float colPointX = 0.0f;

    void ResetState() override {
        // The base reset has to run as well, since the tests rely on the real module state and not
        // only on the counter.
        AbilityModule::ResetState();
        ++resets;
    }
    bool IsApplicable() override {
        ++questions;
        return applicable;
    }
    bool CanEnd() override { return canEnd; }
    void StartModuleImpl() override { note("start"); }
    void EndModuleImpl() override { note("end"); }
    void FixedUpdateModule() override {
        note("update");
        // Runs after the update has been noted, so whatever the callback changes can only affect
        // calls that come later in the step.
        if (onFixedUpdate) onFixedUpdate();
    }
    void InactiveUpdateModule() override { note("inactive"); }
    void PlaceMovingColPoint() override {
        // A module that was initialised without a character has no collider and places no point.
        if (auto* collider = GetControlledColliderBase())
            collider->AddColPoint(&transform(), Vec3(colPointX, 0.0f, 0.0f), Vec3::up());
    }

private:
    void note(const char* what) {
        if (journal) journal->push_back(m_ModuleName + "." + what);
    }
};

const qm::RuntimeHooks& probeHooks() {
    // Built once and kept for the whole run, because the fixture's base class stores only a
    // reference to the hooks. The probe type is added to a copy, leaving the set returned by
    // gameHooks() without it.
    static const qm::RuntimeHooks hooks = [] {
        qm::RuntimeHooks h = gameHooks();
        h.registry.add<ProbeModule>();
        return h;
    }();
    return hooks;
}

struct AbilityManagerTest : AbilityTest {
    Character c;
    std::vector<std::string> journal;

    // The base class builds its world from these hooks, so the scene loader can create components
    // by the type name "ProbeModule"; the floor is added once that world exists.
    AbilityManagerTest() : AbilityTest(probeHooks()) { collision_test::addFloor(*world); }

    // Probe modules with these names and priorities, in slot order; one step starts play.
    void make(const std::vector<std::pair<std::string, int>>& modules) {
        std::vector<Json> templates;
        for (const auto& [name, priority] : modules) templates.push_back(module("ProbeModule", priority, name));
        // With a capsule height of 2, a centre at y = 1 puts the feet at y = 0. The manager
        // already holds its module copies when this returns, before any step.
        c = addCharacter(*world, {0.0f, 1.0f, 0.0f}, templates);
        // The cast is valid because each template above is a ProbeModule. The journal is attached
        // only after loading, so calls made during initialisation are not recorded.
        for (const auto& m : c.manager->GetModules()) static_cast<ProbeModule*>(m.get())->journal = &journal;
    }
    // The name must belong to a module of the current character, since the lookup result is
    // dereferenced unchecked.
    ProbeModule& probe(const std::string& name) const { return *c.module<ProbeModule>(name); }
    // Gets the first selection out of the way: the start and update entries of that step are
    // dropped, and the journal then shows only what the test provokes.
    void stepAndClear() {
        step(*world);
        journal.clear();
    }
    // The journal without the inactive updates.
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (const auto& e : journal)
            if (e.find(".inactive") == std::string::npos) out.push_back(e);
        return out;
    }
};

TEST_F(AbilityManagerTest, CopiesEachTemplateUnderModulesAndInitialisesTheCopy) {
    make({{"A", 1}, {"B", 2}});
    ASSERT_EQ(c.manager->GetModules().size(), 2u);
    qm::GameObject* parent = c.manager->GetModuleParent();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->name(), "Modules");
    EXPECT_EQ(parent->transform().parent(), &c.go->transform());
    for (const auto& m : c.manager->GetModules()) {
        EXPECT_EQ(m->transform().parent(), &parent->transform());
        EXPECT_TRUE(m->gameObject().activeInHierarchy());
        EXPECT_EQ(m->GetCharacterControllerBase(), c.controller);
        EXPECT_EQ(m->GetControlledColliderBase(), c.collider);
        EXPECT_EQ(static_cast<ProbeModule*>(m.get())->resets, 1);  // InitModule resets
    }
    // The templates stay as they were: inactive, uninitialised.
    const qm::Transform* templates = c.go->transform().find("Templates");
    ASSERT_NE(templates, nullptr);
    EXPECT_FALSE(templates->gameObject().activeInHierarchy());
    // "T0" is the name characterJson gives the first template. A null controller shows that
    // InitModule ran on the copy and not on this original.
    const auto* original = templates->find("T0")->gameObject().getComponent<ProbeModule>();
    EXPECT_EQ(original->GetCharacterControllerBase(), nullptr);
    EXPECT_NE(original, c.manager->GetModules()[0].get());
}

TEST_F(AbilityManagerTest, NameLookupsGoToTheEarlierSlotAndFindNothingBeforeInitialisation) {
    AbilityModuleManager& loose = world->createObject("Loose").addComponent<AbilityModuleManager>();
    EXPECT_EQ(loose.GetModuleWithName("A"), nullptr);
    make({{"A", 1}, {"Twin", 2}, {"Twin", 3}});
    // The second Twin has the higher priority, 3 against 2, yet the lookup returns slot 1: names
    // are resolved by slot order, not by priority.
    EXPECT_EQ(c.manager->GetModuleWithName("Twin"), c.manager->GetModules()[1].get());
    EXPECT_EQ(c.manager->GetModuleWithName("Nobody"), nullptr);
}

TEST_F(AbilityManagerTest, EqualPrioritiesGoToTheEarlierSlot) {
    make({{"First", 5}, {"Second", 5}});
    probe("First").applicable = probe("Second").applicable = true;
    step(*world);
    EXPECT_EQ(c.running(), "First");
}

TEST_F(AbilityManagerTest, OnlyAModuleThatWouldWinOnPriorityIsAskedWhetherItApplies) {
    // Locked has the highest priority and would apply, so only its lock can keep it from being
    // asked. Low is skipped because High, at 10 against 1, has already won.
    make({{"High", 10}, {"Low", 1}, {"Locked", 20}});
    probe("High").applicable = probe("Low").applicable = probe("Locked").applicable = true;
    probe("Locked").SetLocked(true);
    step(*world);
    EXPECT_EQ(c.running(), "High");
    EXPECT_EQ(probe("Low").questions, 0);
    EXPECT_EQ(probe("Locked").questions, 0);
    // Once the higher one does not apply, the lower one is asked.
    probe("High").applicable = false;
    step(*world);
    EXPECT_EQ(c.running(), "Low");
    // Only a lower bound, as the manager selects both before and after the movement and may ask
    // more than once in a step.
    EXPECT_GT(probe("Low").questions, 0);
}

TEST_F(AbilityManagerTest, SwitchingEndsTheOldModuleBeforeTheNewOneStarts) {
    make({{"A", 1}, {"B", 2}});
    probe("A").applicable = true;
    stepAndClear();
    ASSERT_EQ(c.running(), "A");
    probe("B").applicable = true;
    step(*world);
    EXPECT_EQ(c.running(), "B");
    // B is started and updated within the same step in which A ends, so no step passes without a
    // running module.
    EXPECT_EQ(events(), (std::vector<std::string>{"A.end", "B.start", "B.update"}));
}

TEST_F(AbilityManagerTest, AModuleThatRefusesToEndKeepsRunningUntilItMayThenTheBestTakesOverAtOnce) {
    make({{"Stubborn", 1}, {"Better", 5}});
    probe("Stubborn").applicable = true;
    stepAndClear();
    probe("Stubborn").applicable = false;
    probe("Stubborn").canEnd = false;
    // Everything now speaks for a switch: the running module no longer applies and the other one
    // applies with a higher priority. CanEnd alone holds it back.
    probe("Better").applicable = true;
    step(*world);
    EXPECT_EQ(c.running(), "Stubborn");
    EXPECT_EQ(events(), (std::vector<std::string>{"Stubborn.update"}));
    journal.clear();
    probe("Stubborn").canEnd = true;
    step(*world);
    EXPECT_EQ(c.running(), "Better");
    EXPECT_EQ(events(), (std::vector<std::string>{"Stubborn.end", "Better.start", "Better.update"}));
}

TEST_F(AbilityManagerTest, InactiveModulesGetTheirInactiveUpdateEveryStepLockedOnesIncluded) {
    make({{"Runner", 1}, {"Idle", 2}, {"Locked", 3}});
    probe("Runner").applicable = true;
    probe("Locked").SetLocked(true);
    stepAndClear();
    step(*world);
    // Compares the whole journal, inactive entries included. Runner sits in slot 0 but comes last,
    // because the inactive modules are updated before the running one; among themselves they
    // follow slot order.
    EXPECT_EQ(journal, (std::vector<std::string>{"Idle.inactive", "Locked.inactive", "Runner.update"}));
}

// The manager's half of a step, called by hand so the contact points can be looked at
// before the solver's own step consumes them.
TEST_F(AbilityManagerTest, AModuleMadeApplicableByTheMovementTakesOverAfterItAndReplacesTheContactPoints) {
    make({{"Mover", 1}, {"Catcher", 2}});
    probe("Mover").colPointX = 1.0f;
    probe("Catcher").colPointX = 2.0f;
    probe("Mover").applicable = true;
    stepAndClear();
    // Catcher does not apply during the first selection and becomes applicable only inside Mover's
    // update, so just the selection after the movement can pick it up.
    probe("Mover").onFixedUpdate = [this] { probe("Catcher").applicable = true; };
    auto points = [this] {
        std::vector<float> xs;
        for (const MovingColPoint& p : c.collider->GetMovementSolver()->GetColPoints()) xs.push_back(p.m_PrevPoint.x);
        return xs;
    };
    // The order matters: select, update the inactive modules, then run the current one, which also
    // places its contact point. The later selection is called separately so the points can be read
    // on both sides of it.
    c.manager->UpdateBestApplicableModule();
    c.manager->UpdateInactiveModules();
    c.manager->FixedUpdateCurrentModule();
    ASSERT_EQ(points(), (std::vector<float>{1.0f}));
    c.manager->PostFixedUpdateModuleSelection();
    EXPECT_EQ(c.running(), "Catcher");
    // One point, not two: the switch discards Mover's point at 1 before Catcher's at 2 is added.
    EXPECT_EQ(points(), (std::vector<float>{2.0f}));
    // There is no Catcher.update, because a module chosen after the movement is started at once
    // but gets its first update in a later step.
    EXPECT_EQ(events(), (std::vector<std::string>{"Mover.update", "Mover.end", "Catcher.start"}));
}

TEST_F(AbilityManagerTest, ALockedRunningModuleEndsAtTheNextSelectionThatLetsItEnd) {
    make({{"A", 1}});
    probe("A").applicable = true;
    stepAndClear();
    AbilityUnlockList list;
    // Each entry is a module name and a flag, where true locks and false unlocks.
    list.m_List.push_back({"A", true});
    c.manager->ApplyAbilityUnlockList(list);
    EXPECT_EQ(c.running(), "A");  // not stopped at once
    probe("A").canEnd = false;
    step(*world);
    EXPECT_EQ(c.running(), "A");
    probe("A").canEnd = true;
    step(*world);
    // A still answers that it applies, so it is the lock that keeps it from being chosen again.
    EXPECT_EQ(c.running(), "");
    EXPECT_EQ(events(), (std::vector<std::string>{"A.update", "A.end"}));
}

TEST_F(AbilityManagerTest, UnlockListsResetOnEveryUnlockAndOnlyReportUnknownNames) {
    make({{"A", 1}, {"B", 2}});
    AbilityUnlockList list;
    list.m_List.push_back({"A", false});  // already unlocked: reset all the same
    list.m_List.push_back({"B", true});
    list.m_List.push_back({"Ghost", true});
    // Starts capturing before the list is applied, so the message about the unknown name is
    // caught.
    qm::LogCapture log;
    c.manager->ApplyAbilityUnlockList(list);
    // One reset from initialisation plus one from the unlock, even though A was not locked.
    EXPECT_EQ(probe("A").resets, 2);
    EXPECT_FALSE(probe("A").IsLocked());
    EXPECT_TRUE(probe("B").IsLocked());
    EXPECT_EQ(probe("B").resets, 1);  // locking does not reset
    EXPECT_TRUE(log.contains(qm::LogLevel::Info,
                             "Trying to unlock module with name Ghost but this ability cannot be found on the character"));
    EXPECT_EQ(log.count(qm::LogLevel::Error), 0);
}

TEST_F(AbilityManagerTest, UnlockingTheRunningModuleResetsItButKeepsItRunning) {
    make({{"A", 1}});
    probe("A").applicable = true;
    stepAndClear();
    AbilityUnlockList list;
    list.m_List.push_back({"A", false});
    c.manager->ApplyAbilityUnlockList(list);
    EXPECT_EQ(probe("A").resets, 2);
    EXPECT_TRUE(probe("A").GetIsActive());
    step(*world);
    EXPECT_EQ(c.running(), "A");
    // The exact journal also rules out an end and a restart: the reset leaves the module active,
    // and it simply gets its next update.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.update"}));  // no inactive update
}

TEST_F(AbilityManagerTest, SpawnAndResetEndsTheRunningModule) {
    make({{"A", 1}});
    probe("A").applicable = true;
    stepAndClear();
    // No step follows, so the module must be ended inside this call and not by a later selection.
    c.controller->SpawnAndResetAtPosition({3.0f, 1.0f, 0.0f});
    EXPECT_EQ(c.running(), "");
    EXPECT_FALSE(probe("A").GetIsActive());
    EXPECT_EQ(journal, (std::vector<std::string>{"A.end"}));
}

TEST_F(AbilityManagerTest, TheSpriteStateIsTheRunningModulesOrTheControllersDefault) {
    make({{"A", 1}});
    step(*world);
    EXPECT_EQ(c.controller->GetCurrentSpriteState(), "Idle");
    probe("A").applicable = true;
    step(*world);
    EXPECT_EQ(c.controller->GetCurrentSpriteState(), "A");  // the module's name by default
}

TEST(AbilityModuleTest, ReportsAMissingControllerOrPlayerInputByTheModulesName) {
    auto world = makeWorld();
    // Attached directly instead of being copied by a manager, so the test has to call InitModule
    // itself and can pass a null controller.
    ProbeModule& m = world->createObject("M").addComponent<ProbeModule>();
    m.m_ModuleName = "Lonely";
    qm::LogCapture log;
    m.InitModule(nullptr);
    EXPECT_TRUE(log.contains(qm::LogLevel::Error, "Character controller not found for Lonely!"));
    // With no controller to go through, input lookups answer null or false instead of failing.
    EXPECT_EQ(m.GetButtonInput("Jump"), nullptr);
    EXPECT_FALSE(m.DoesInputExist("Jump"));

    // This controller has no player input assigned, which leads to the second error: the
    // controller is found but the input is not.
    GroundedCharacterController& controller = world->createObject("C").addComponent<GroundedCharacterController>();
    m.InitModule(&controller);
    // Cleared after initialisation, so the message checked below must come from the GetDirInput
    // call.
    log.clear();
    EXPECT_EQ(m.GetDirInput("Move"), nullptr);
    EXPECT_TRUE(log.contains(qm::LogLevel::Error, "Player input not found for Lonely!"));
}

struct UnlockZoneTest : AbilityManagerTest {
    qm::GameObject* zone = nullptr;
    AbilityUnlockTrigger* trigger = nullptr;

    // A trigger volume 2 wide around x = 3 that locks "A".
    void makeZone(bool once) {
        qm::World::CreationBatch batch(*world);
        zone = &world->createObject("Zone");
        // Centred at x = 3 and 2 wide, the box spans x = 2 to 4. The character starts at x = 0
        // with a radius of 0.25 and is therefore outside until it is moved.
        zone->transform().setPosition({3.0f, 1.0f, 0.0f});
        auto& box = zone->addComponent<qm::BoxCollider>();
        box.isTrigger = true;
        box.setSize({2.0f, 2.0f, 1.0f});
        trigger = &zone->addComponent<AbilityUnlockTrigger>();
        trigger->m_List.m_List.push_back({"A", true});
        trigger->m_DisableAfterTriggering = once;
    }
};

TEST_F(UnlockZoneTest, TheCharacterEnteringTheZoneGetsTheListAndAOneShotZoneSwitchesItselfOff) {
    make({{"A", 1}});
    makeZone(true);
    // A step with the character outside comes first, showing that the zone does not apply its list
    // merely by existing.
    step(*world);
    EXPECT_FALSE(probe("A").IsLocked());
    c.controller->SetPosition({3.0f, 1.0f, 0.0f});
    step(*world);
    EXPECT_TRUE(probe("A").IsLocked());
    EXPECT_FALSE(zone->activeSelf());
}

TEST_F(UnlockZoneTest, BodiesWithoutAnAbilityManagerAreIgnored) {
    make({{"A", 1}});
    makeZone(true);
    {
        qm::World::CreationBatch batch(*world);
        qm::GameObject& crate = world->createObject("Crate");
        crate.transform().setPosition({3.0f, 1.0f, 0.0f});
        // The crate sits in the middle of the zone with a body and a solid collider, so it differs
        // from a character in lacking an ability manager.
        crate.addComponent<qm::Rigidbody>().isKinematic = true;
        crate.addComponent<qm::BoxCollider>();
    }
    step(*world, 2);
    // The zone is one-shot, so still being active shows that the crate did not use it up.
    EXPECT_TRUE(zone->activeSelf());
    EXPECT_FALSE(probe("A").IsLocked());
}

TEST_F(AbilityManagerTest, TheLevelStartLockAppliesItsListWhenItStarts) {
    make({{"A", 1}, {"B", 2}});
    LevelStartAbilityLock& lock = world->createObject("Rules").addComponent<LevelStartAbilityLock>();
    lock.m_Character = c.controller;
    lock.m_List.m_List.push_back({"B", true});
    // Setting up the component changes nothing yet; the list is applied during the first step. A
    // is not on the list and stays unlocked.
    EXPECT_FALSE(probe("B").IsLocked());
    step(*world);
    EXPECT_TRUE(probe("B").IsLocked());
    EXPECT_FALSE(probe("A").IsLocked());
}

}  // namespace
