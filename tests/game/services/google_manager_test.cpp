/*
 * Drives googleManager against a scripted play services double and checks what it asks of the
 * platform, what it logs and where it puts the two sign-in buttons. The double's answers are set
 * first, then a world with the component is stepped one frame, in which the sign-in flow at start
 * runs. Later calls such as denglu, signOut and setAchievement act on the state that flow left.
 * The double's request list and the captured log keep growing, so tests clear them before the part
 * they want to look at alone.
 */
#include "game/services/google_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/log_capture.h"
#include "game/levels/the_manager.h"
#include "game/levels/we.h"
#include "service_doubles.h"
#include "support/test_world.h"

namespace {

using services_test::FakePlayServices;

constexpr float kShowX = 420.0f;
// A hidden button is not switched off but moved 700 to the right, from 420 to 1120.
constexpr float kHideX = kShowX + 700.0f;

// The members depend on their order: the double is installed in the world made just before it. The
// services reference stays with that first world's double, so a test that replaces the world has
// to install another double and work with that one.
struct GoogleManagerTest : ::testing::Test {
    std::unique_ptr<qm::World> world = qm::test::makeWorld();
    FakePlayServices& services = services_test::installed(*world, std::make_unique<FakePlayServices>());
    qm::LogCapture log;
    qm::GameObject* signOn = nullptr;
    qm::GameObject* signOff = nullptr;

    GoogleManagerTest() {
        world->project().services.achievements = {{"ach.one", "One"}, {"ach.ten", "Ten"}, {"ach.twenty", "Twenty"},
                                                  {"ach.all", "All"}};
    }
    ~GoogleManagerTest() override {
        // The We pointers are static and outlive the world, so they are cleared once it is gone;
        // otherwise the next test would start with pointers left over from this one.
        world.reset();
        We::theM = nullptr;
        We::eui = nullptr;
    }

    // The buttons as a scene places them (the sign-in button at kShowX) and the component.
    googleManager& add() {
        // The batch stays open until add() returns, so both button fields are filled before it
        // closes.
        qm::World::CreationBatch batch(*world);
        signOn = &world->createObject("SignIn");
        // Only x is meant to survive: the 40 and 3 differ from the 129 and 0 that expectButtons
        // wants, which proves that the component sets y and z itself. The sign-out button gets no
        // position here and has to take over this x when it is shown.
        signOn->transform().setLocalPosition({kShowX, 40.0f, 3.0f});
        signOff = &world->createObject("SignOut");
        googleManager& g = world->createObject("Play Games").addComponent<googleManager>();
        g.signOnButton = signOn;
        g.signOutButton = signOff;
        return g;
    }
    googleManager& started() {
        googleManager& g = add();
        qm::test::stepFrames(*world, 1);
        return g;
    }
    // Errors and warnings are left out, so a test can compare the whole list exactly and count the
    // errors separately.
    std::vector<std::string> infoLines() const {
        std::vector<std::string> out;
        for (const auto& l : log.lines())
            if (l.level == qm::LogLevel::Info) out.push_back(l.text);
        return out;
    }
    // Sign-in button shown and sign-out button hidden, or the other way round; both at y 129.
    void expectButtons(bool signedIn) const {
        const qm::Vec3 on = signOn->transform().localPosition(), off = signOff->transform().localPosition();
        // Exactly one of the two stands at 420 and the other at 1120, so signing in or out swaps
        // them.
        EXPECT_EQ(on.x, signedIn ? kHideX : kShowX);
        EXPECT_EQ(off.x, signedIn ? kShowX : kHideX);
        EXPECT_EQ(on.y, 129.0f);
        EXPECT_EQ(off.y, 129.0f);
        EXPECT_EQ(on.z, 0.0f);
        EXPECT_EQ(off.z, 0.0f);
    }
};

const char* const kUnavailable = "Google Api not avaliable on current device, trying to resolve";
const char* const kSilent = "Let's try Silent SignIn first";
const char* const kInteractive = "Starting the Interactive Sign in flow";

TEST_F(GoogleManagerTest, TheSignInFlowAtStartFollowsWhatThePlatformAnswers) {
    using qm::SignInResult;
    using qm::SignInStatus;
    // The first fields script the double, from availability (0 for present, 2 for missing in these
    // rows) to the two sign-in results; lines and the flags after it are what must come of them.
    struct Case {
        const char* what;
        int availability;
        bool resolvable;
        bool playerOnDevice;
        SignInResult silent;
        SignInResult interactive;
        std::vector<std::string> lines;
        bool gms, signedIn, askedInteractively;
    };
    const SignInResult ok = SignInResult::succeeded();
    const SignInResult required = SignInResult::failed(SignInStatus::SignInRequired);
    // An answer that must not be used is set to contradict the expected outcome where that tells
    // something. In the first row both sign-ins would succeed, yet the player stays signed out
    // because the flow ends at the missing services. In the fourth the silent sign-in would fail,
    // yet the player known on the device is enough. A status without a name of its own is logged
    // by its number, 4711 as STATUS_4711.
    const Case cases[] = {
        {"services missing, not resolvable", 2, false, true, ok, ok, {kUnavailable}, false, false, false},
        {"services missing, resolved, player known", 2, true, true, ok, ok, {kUnavailable}, true, true, false},
        {"services missing, resolved, silent success", 2, true, false, ok, ok, {kUnavailable, kSilent}, true, true, false},
        {"a player already signed in on the device", 0, true, true, required, ok, {}, true, true, false},
        {"silent success", 0, true, false, ok, ok, {kSilent}, true, true, false},
        {"silent failure, interactive success", 0, true, false, required, ok,
         {kSilent, kInteractive, "Sign In StatusCode: SUCCESS"}, true, true, true},
        {"interactive failure", 0, true, false, required, SignInResult::failed(SignInStatus::Failed),
         {kSilent, kInteractive, "Sign In StatusCode: SIGN_IN_FAILED"}, true, false, true},
        {"interactive cancelled", 0, true, false, required, SignInResult::failed(SignInStatus::Cancelled),
         {kSilent, kInteractive, "Sign In StatusCode: SIGN_IN_CANCELLED"}, true, false, true},
        {"a status the platform did not document", 0, true, false, required, SignInResult{false, 4711},
         {kSilent, kInteractive, "Sign In StatusCode: STATUS_4711"}, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row needs a new world, since only one googleManager lives at a time and the flow
        // at start has to run afresh. From here on the fixture's services no longer belongs to the
        // current world, hence the local s.
        world = qm::test::makeWorld();
        world->project().services.achievements = {{"a", "A"}, {"b", "B"}, {"c", "C"}, {"d", "D"}};
        FakePlayServices& s = services_test::installed(*world, std::make_unique<FakePlayServices>());
        s.availabilityStatus = c.availability;
        s.resolvable = c.resolvable;
        if (c.playerOnDevice) s.lastAccount = qm::PlayerAccount{"id", "Ada"};
        s.silent = c.silent;
        s.interactive = c.interactive;
        log.clear();
        googleManager& g = add();
        qm::test::stepFrames(*world, 1);
        EXPECT_EQ(infoLines(), c.lines);
        EXPECT_EQ(g.GmsSucc, c.gms);
        EXPECT_EQ(g.getUser(), c.signedIn);
        bool interactive = false;
        for (const auto& r : s.requests) interactive = interactive || r == "interactive";
        EXPECT_EQ(interactive, c.askedInteractively);
        expectButtons(c.signedIn);
        // A signed-in state shows the popups over the game at the top centre.
        bool gravity = false;
        // 49 is Android's top gravity, 48, combined with its horizontal centre, 1.
        for (const auto& r : s.requests) gravity = gravity || r == "gravity 49";
        EXPECT_EQ(gravity, c.signedIn);
    }
}

TEST_F(GoogleManagerTest, AnInteractiveSignInAnsweredFramesLaterShowsTheSignedInStateThen) {
    // With no result prepared the double leaves the interactive request open until
    // answerInteractive is called.
    services.interactive.reset();
    googleManager& g = started();
    qm::test::stepFrames(*world, 5);
    EXPECT_FALSE(g.getUser());
    expectButtons(false);
    services.answerInteractive(qm::SignInResult::succeeded());
    // No frame is stepped after the answer: the state and the buttons change within the callback
    // itself.
    EXPECT_TRUE(g.getUser());
    expectButtons(true);
    EXPECT_EQ(infoLines().back(), "Sign In StatusCode: SUCCESS");
}

TEST_F(GoogleManagerTest, SigningOutShowsTheSignInButtonAgainAndTheButtonRunsTheFlowAgain) {
    services.silent = qm::SignInResult::succeeded();
    googleManager& g = started();
    ASSERT_TRUE(g.getUser());
    log.clear();
    g.signOut();
    EXPECT_FALSE(g.getUser());
    expectButtons(false);
    EXPECT_EQ(infoLines(), std::vector<std::string>{"Sign out"});
    // Signing out uses the plain games sign-in, without the extra requests.
    ASSERT_EQ(services.signOutOptions.size(), 1u);
    EXPECT_FALSE(services.signOutOptions[0].requestEmail || services.signOutOptions[0].requestDriveAppFolder);

    // The silent sign-in has to fail now, or the button's flow would succeed before it ever
    // reached the interactive one.
    services.silent = qm::SignInResult::failed(qm::SignInStatus::SignInRequired);
    services.interactive = qm::SignInResult::failed(qm::SignInStatus::Cancelled);
    g.denglu();  // the sign-in button
    EXPECT_FALSE(g.getUser());
    expectButtons(false);
    // The cancelled attempt must leave the flow ready to run again, so the second press succeeds
    // without a sign-out or a new world between.
    services.interactive = qm::SignInResult::succeeded();
    g.denglu();
    EXPECT_TRUE(g.getUser());
    expectButtons(true);
}

TEST_F(GoogleManagerTest, OneInstanceLivesAtATime) {
    googleManager& first = add();
    {
        qm::World::CreationBatch batch(*world);
        world->createObject("Another").addComponent<googleManager>();
    }
    qm::test::stepFrames(*world, 1);
    // The earlier instance wins: after one frame the later component is gone and s_instance still
    // points at the first.
    EXPECT_EQ(googleManager::s_instance.get(), &first);
    EXPECT_EQ(world->findObjectsOfType<googleManager>().size(), 1u);
    EXPECT_EQ(&googleManager::Instance(*world), &first);
    // The second one ran no sign-in of its own.
    EXPECT_EQ(std::count(services.requests.begin(), services.requests.end(), "makeAvailable"), 1);

    world->destroy(first.gameObject());
    qm::test::stepFrames(*world, 1);
    EXPECT_FALSE(googleManager::s_instance);
    // With no instance left, Instance creates an object named after the class and registers its
    // component; while one lives, as above, it returns that one.
    googleManager& made = googleManager::Instance(*world);
    EXPECT_EQ(made.gameObject().name(), "googleManager");
    EXPECT_EQ(googleManager::s_instance.get(), &made);
}

TEST_F(GoogleManagerTest, TheGameManagerUnlocksThroughItOnlyWhileAPlayerIsSignedIn) {
    services.silent = qm::SignInResult::failed(qm::SignInStatus::SignInRequired);
    services.interactive = qm::SignInResult::failed(qm::SignInStatus::Cancelled);
    googleManager& g = started();
    theManager* manager = nullptr;
    {
        qm::World::CreationBatch batch(*world);
        manager = &world->createObject("theManager").addComponent<theManager>();
    }
    // The sign-in flow has left requests of its own, which would hide whether the unlock asked for
    // anything.
    services.requests.clear();
    manager->toSetAchieve(1, 10);
    EXPECT_TRUE(services.requests.empty());

    services.interactive = qm::SignInResult::succeeded();
    g.denglu();
    services.requests.clear();
    log.clear();
    manager->toSetAchieve(1, 10);
    // The 1 picks the second identifier, counted from 0. The popup's view and gravity are set
    // again after the unlock, and the order of the three requests is part of the check.
    EXPECT_EQ(services.requests, (std::vector<std::string>{"unlock ach.ten", "view", "gravity 49"}));
    EXPECT_EQ(infoLines(), std::vector<std::string>{"unlock"});

    // A number outside the four is a fault of the caller, not an unlock.
    services.requests.clear();
    // Valid numbers are 0 to 3, so 4 and -1 lie just outside either end; each logs one error and
    // reaches no service.
    g.setAchievement(4);
    g.setAchievement(-1);
    EXPECT_TRUE(services.requests.empty());
    EXPECT_EQ(log.count(qm::LogLevel::Error), 2);
}

TEST_F(GoogleManagerTest, TheIdentifiersComeFromTheProjectAndTooFewAreReported) {
    googleManager& g = started();
    EXPECT_EQ(g.Achievements, (std::vector<std::string>{"ach.one", "ach.ten", "ach.twenty", "ach.all"}));
    EXPECT_EQ(log.count(qm::LogLevel::Error), 0);

    world = qm::test::makeWorld();
    services_test::installed(*world, std::make_unique<FakePlayServices>());
    world->project().services.achievements = {{"only", "Only"}};
    log.clear();
    googleManager& few = add();
    // The shortage is reported as soon as the component is set up, before any frame has run.
    EXPECT_TRUE(log.contains(qm::LogLevel::Error, "googleManager: 4 achievement identifiers are needed, the project names 1"));
    few.setAchievement(1);
    // The second error comes from the call: 1 would be valid with four identifiers, but with a
    // single one only 0 is.
    EXPECT_EQ(log.count(qm::LogLevel::Error), 2);
}

}  // namespace
