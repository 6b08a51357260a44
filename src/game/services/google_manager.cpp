/*
 * Runs the sign-in as a chain of callbacks: start() calls denglu(), which asks for availability;
 * OnAvailability() then either accepts a known account or tries a silent sign-in, and a failed
 * silent one leads to the interactive one. Every success sets userSucc and ends in ShowSignedIn(),
 * which swaps the two buttons. The callbacks hold a Ref and look the component up again, because
 * it may be gone when a result arrives. s_instance is claimed in awake() and released in
 * onDestroy().
 */
#include "game/services/google_manager.h"

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/log/log.h"
#include "engine/services/play_services.h"

qm::Ref<googleManager> googleManager::s_instance;

namespace {

// The games sign-in with the account id, the e-mail address, the profile and the
// application's folder on the player's drive.
qm::SignInOptions GamesSignIn() {
    qm::SignInOptions o;
    o.requestId = o.requestEmail = o.requestProfile = o.requestDriveAppFolder = true;
    return o;
}

}  // namespace

void googleManager::visitFields(qm::FieldVisitor& v) {
    v.field("GmsSucc", GmsSucc);
    v.field("userSucc", userSucc);
    v.field("signOnButton", signOnButton, "The sign-in button");
    v.field("signOutButton", signOutButton, "The sign-out button");
    v.field("showX", showX, "Local x of a shown button (taken from the sign-in button at start)");
    v.field("hideX", hideX, "Local x of a hidden button (showX + 700)");
}

googleManager& googleManager::Instance(qm::World& a_World) {
    if (googleManager* live = s_instance.get()) return *live;
    qm::World::CreationBatch batch(a_World);
    return a_World.createObject("googleManager").addComponent<googleManager>();
}

// A duplicate leaves before touching s_instance, so the first live component keeps its place.
void googleManager::awake() {
    if (googleManager* live = s_instance.get(); live && live != this) {
        world().destroy(*this);
        return;
    }
    s_instance = this;
    Achievements.clear();
    for (const auto& a : world().project().services.achievements) Achievements.push_back(a.id);
    // Too few identifiers are only logged; setAchievement() checks the index against the real list
    // size.
    if (static_cast<int>(Achievements.size()) < kAchievementCount)
        qm::Log::error("googleManager: 4 achievement identifiers are needed, the project names " +
                       std::to_string(Achievements.size()));
}

void googleManager::onDestroy() {
    // The check keeps a destroyed duplicate from clearing the reference to the live instance.
    if (s_instance.get() == this) s_instance = nullptr;
}

void googleManager::start() {
    if (s_instance.get() != this) return;
    // The sign-in button's place serves both buttons. At x = -300, showX is -300 and hideX 400;
    // without the button, showX keeps its field value.
    if (qm::GameObject* on = signOnButton.get()) showX = on->transform().localPosition().x;
    hideX = showX + 700.0f;
    // Begins in the signed-out layout, which stays until a sign-in succeeds.
    PlaceButtons(showX, hideX);
    denglu();
}

qm::PlayServices& googleManager::services() const { return qm::PlayServices::of(world()); }

void googleManager::denglu() {
    // This only logs; makeAvailable() is called in both cases and its answer decides what follows.
    if (services().availability() != qm::PlayServices::kAvailable)
        qm::Log::info("Google Api not avaliable on current device, trying to resolve");
    qm::Ref<googleManager> self(this);
    services().makeAvailable([self](bool usable) {
        if (googleManager* me = self.get()) me->OnAvailability(usable);
    });
}

void googleManager::OnAvailability(bool a_Usable) {
    GmsSucc = a_Usable;
    if (!a_Usable) return;
    // A known account skips both sign-in attempts.
    if (services().lastSignedInAccount()) {
        userSucc = true;
        ShowSignedIn();
        return;
    }
    SignInSequence();
    // A result that comes after this point is shown by the callbacks themselves.
    if (userSucc) ShowSignedIn();
}

void googleManager::SignInSequence() {
    qm::Log::info("Let's try Silent SignIn first");
    qm::Ref<googleManager> self(this);
    // The interactive flow is started only from the failure branch, so a player who can be signed
    // in silently sees no sign-in screen.
    services().signInSilently(GamesSignIn(), [self](const qm::SignInResult& result) {
        googleManager* me = self.get();
        if (!me) return;
        if (result.success) {
            me->userSucc = true;
            me->ShowSignedIn();
            return;
        }
        qm::Log::info("Starting the Interactive Sign in flow");
        me->services().signInInteractively(GamesSignIn(), [self](const qm::SignInResult& r) {
            if (googleManager* m = self.get()) m->OnInteractiveResult(r);
        });
    });
}

void googleManager::OnInteractiveResult(const qm::SignInResult& a_Result) {
    qm::Log::info("Sign In StatusCode: " + qm::signInStatusName(a_Result.statusCode));
    // On failure userSucc and the buttons stay as they were, so denglu() can be run again.
    if (!a_Result.success) return;
    userSucc = true;
    ShowSignedIn();
}

void googleManager::ShowPopupsAtTop() {
    services().setViewForPopups();
    services().setGravityForPopups(kPopupGravity);
}

void googleManager::ShowSignedIn() {
    ShowPopupsAtTop();
    PlaceButtons(hideX, showX);
}

// Hiding is done by position alone: a hidden button stays active and sits 700 units to the side of
// the shown one. A button that is not set is skipped.
void googleManager::PlaceButtons(float a_SignOnX, float a_SignOutX) {
    if (qm::GameObject* on = signOnButton.get()) on->transform().setLocalPosition({a_SignOnX, kButtonY, 0.0f});
    if (qm::GameObject* off = signOutButton.get()) off->transform().setLocalPosition({a_SignOutX, kButtonY, 0.0f});
}

void googleManager::signOut() {
    qm::Ref<googleManager> self(this);
    // The plain games sign-in, without the extra requests.
    services().signOut(qm::SignInOptions{}, [self] {
        googleManager* me = self.get();
        if (!me) return;
        // The state changes only once the sign-out is reported, so getUser() still answers true
        // until then.
        me->PlaceButtons(me->showX, me->hideX);
        me->userSucc = false;
        qm::Log::info("Sign out");
    });
}

void googleManager::setAchievement(int i) {
    // The index counts from 0 but the message from 1: a bad index of 4 is reported as number 5.
    if (i < 0 || i >= static_cast<int>(Achievements.size())) {
        qm::Log::error("googleManager: no achievement identifier number " + std::to_string(i + 1));
        return;
    }
    services().unlockAchievement(Achievements[static_cast<std::size_t>(i)]);
    ShowPopupsAtTop();
    qm::Log::info("unlock");
}

// Asks the service directly, whereas getUser() reads the flag kept by the callbacks, so the two
// can differ for a while, for example before availability has been reported.
bool googleManager::isSignedIn() const { return services().lastSignedInAccount().has_value(); }
