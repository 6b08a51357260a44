#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/levels/achievement_unlocker.h"

namespace qm {
class PlayServices;
struct SignInResult;
}  // namespace qm

// The Play Games component: signs the player in when it starts (silently first, then with
// the sign-in screen), shows the sign-in or the sign-out button accordingly, and unlocks
// the four achievements the game manager earns (1, 10, 20 and 31 completed levels). One
// lives at a time (`s_instance`); a second one removes itself. The achievement identifiers
// are this build's, from the project's service settings.
class googleManager final : public qm::Component, public AchievementUnlocker {
    QM_COMPONENT(googleManager)

public:
    static constexpr int kAchievementCount = 4;
    static constexpr float kButtonY = 129.0f;
    // Popups at the top centre of the screen (top | horizontal centre).
    static constexpr int kPopupGravity = 49;

    static qm::Ref<googleManager> s_instance;

    bool GmsSucc = false;
    bool userSucc = false;
    qm::Ref<qm::GameObject> signOnButton;
    qm::Ref<qm::GameObject> signOutButton;
    float showX = 0.0f;
    float hideX = 700.0f;
    // This build's identifiers, in the game's order (content/project.json, "services").
    std::vector<std::string> Achievements;

    // The live instance; without one a new object "googleManager" carrying one is made.
    static googleManager& Instance(qm::World& a_World);

    // Starts the sign-in flow.
    void denglu();
    void signOut();
    // Unlocks achievement identifier number i + 1 (i from 0 to 3).
    void setAchievement(int i) override;
    bool getUser() const { return userSucc; }
    // The sign-in client knows a last signed-in account.
    bool isSignedIn() const;
    bool IsSignedIn() const override { return getUser(); }

    void visitFields(qm::FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    qm::PlayServices& services() const;
    void OnAvailability(bool a_Usable);
    void SignInSequence();
    void OnInteractiveResult(const qm::SignInResult& a_Result);
    void ShowSignedIn();
    void PlaceButtons(float a_SignOnX, float a_SignOutX);
    void ShowPopupsAtTop();
};
