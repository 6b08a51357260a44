/*
 * Checks how the character controller shares its physics steps with ability modules: the default
 * movement runs while no module does, an applicable module takes the step over, and a respawn ends
 * the running one. A probe module with a switch writes its calls into a journal owned by the
 * fixture, and the tests compare that journal with the order they expect. The fixture swaps in a
 * world whose registry knows the probe; a test then calls make, which builds the character and
 * runs one step, before it touches the manager or the module.
 */
#include "game/control/character_controller_base.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "controller_test_scene.h"
#include "game/control/ability_module.h"
#include "game/control/ability_module_manager.h"
#include "game/control/controller_trace.h"

using namespace control_test;
using qm::Vec2;
using qm::Vec3;

namespace {

// A module that applies while `applies` is set, pushes the character up while it runs and
// writes its calls into a journal.
class ProbeModule final : public AbilityModule {
    QM_COMPONENT(ProbeModule)

public:
    bool applies = false;
    std::vector<std::string>* journal = nullptr;

    bool IsApplicable() override { return applies; }
    void StartModuleImpl() override { note("start"); }
    void EndModuleImpl() override { note("end"); }
    void FixedUpdateModule() override {
        note("step");
        GetControlledColliderBase()->UpdateWithVelocity({0.0f, 2.0f});
    }
    std::string GetSpriteState() override { return "Probing"; }

private:
    void note(const char* what) {
        if (journal) journal->push_back(what);
    }
};

// Built on the first call and kept for the rest of the program, so the registry pointer given to
// each world stays valid.
const qm::RuntimeHooks& hooks() {
    static const qm::RuntimeHooks h = [] {
        qm::RuntimeHooks r;
        qm::registerEngine(r);
        r.registry.add<ProbeModule>();
        return r;
    }();
    return h;
}

struct AbilitySequenceTest : ControllerTest {
    Rig<GroundedCharacterController> rig;
    AbilityModuleManager* manager = nullptr;
    std::vector<std::string> journal;

    // ControllerTest has already made a world at this point; it is replaced, because that one was
    // built without the probe in its registry. The setup hooks are run by hand on the new world
    // before the floor goes in.
    AbilitySequenceTest() {
        qm::WorldOptions options;
        options.registry = &hooks().registry;
        world = std::make_unique<qm::World>(std::move(options));
        for (const auto& setup : hooks().worldSetup) setup(*world);
        collision_test::addFloor(*world);
        addManager(*world);
    }
    // The manager with one probe template, or none at all.
    void make(bool withModule) {
        ProbeModule* probe = nullptr;
        if (withModule) {
            qm::World::CreationBatch batch(*world);
            qm::GameObject& templ = world->createObject("ProbeTemplate");
            templ.setActive(false);
            probe = &templ.addComponent<ProbeModule>();
            probe->m_ModuleName = "Probe";
            probe->m_Priority = 5;
        }
        rig = addCharacter(*world, {0.0f, 1.0f, 0.0f}, [&](Rig<GroundedCharacterController>& r) {
            manager = &r.go->addComponent<AbilityModuleManager>();
            if (probe) manager->m_AbilitySlots.push_back({probe, false});
            r.controller->SetAbilityModuleManager(manager);
        });
        step(*world);
        // The journal goes to the modules the manager holds after its first step, not to the
        // template above; with make(false) the loop finds nothing.
        for (const auto& m : manager->GetModules())
            if (auto* p = dynamic_cast<ProbeModule*>(m.get())) p->journal = &journal;
    }
    // Needs make(true) first: without a template the list is empty and front() has nothing to
    // return.
    ProbeModule* module() const { return dynamic_cast<ProbeModule*>(manager->GetModules().front().get()); }
};

TEST_F(AbilitySequenceTest, WithAManagerWithoutModulesTheDefaultMovementRunsEveryStep) {
    make(false);
    EXPECT_EQ(rig.controller->GetAbilityModuleManager(), manager);
    setMove(*world, {1.0f, 0.0f});
    step(*world, 3);
    EXPECT_GT(rig.vel().x, 0.0f);
    EXPECT_EQ(rig.controller->GetCurrentSpriteState(), "Run");
    EXPECT_EQ(rig.controller->GetRunningModuleName(), "");
}

TEST_F(AbilitySequenceTest, AnApplicableModuleReplacesTheDefaultMovementAndNamesTheState) {
    make(true);
    module()->applies = true;
    step(*world);
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "step"}));
    EXPECT_EQ(rig.vel(), Vec2(0.0f, 2.0f));  // no gravity, no default movement
    EXPECT_EQ(rig.controller->GetCurrentSpriteState(), "Probing");
    nlohmann::json line;
    writeControllerTrace(*world, line);
    EXPECT_EQ(line["module"], "Probe");
    EXPECT_EQ(line["sprite"], "Probing");
}

TEST_F(AbilitySequenceTest, SpawnAndResetEndsTheRunningModuleFirst) {
    make(true);
    module()->applies = true;
    step(*world, 2);
    journal.clear();
    // Switched off so that no selection can start the probe again. No step runs before the check,
    // so the single "end" comes from the respawn itself.
    module()->applies = false;
    rig.controller->SpawnAndResetAtPosition({3.0f, 1.0f, 0.0f});
    EXPECT_EQ(journal, (std::vector<std::string>{"end"}));
    EXPECT_FALSE(manager->IsAbilityModuleRunning());
    EXPECT_EQ(rig.vel(), Vec2(0.0f, 0.0f));
    EXPECT_VEC_NEAR(rig.pos(), Vec3(3.0f, 1.0f, 0.0f), kTol);
    EXPECT_EQ(rig.controller->GetCurrentSpriteState(), "Idle");
}

TEST_F(AbilitySequenceTest, AModuleMadeApplicableByTheMoveTakesOverBeforeTheNextStep) {
    make(true);
    // The default movement of this step makes the module applicable: the selection after
    // the move starts it, so the next step is already the module's.
    rig.controller->OnJump.Subscribe([this] { module()->applies = true; });
    // With the step in make this is 0.18 s, enough for the press below to start a jump at once.
    step(*world, 8);
    rig.press();
    step(*world);
    EXPECT_EQ(journal, (std::vector<std::string>{"start"}));
    EXPECT_TRUE(manager->IsAbilityModuleRunning());
    step(*world);
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "step"}));
}

}  // namespace
