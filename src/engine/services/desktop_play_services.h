#pragma once

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/services/local_profile.h"
#include "engine/services/play_services.h"

namespace qm {

class GameObject;
class SignInDialog;
class ServicePopup;

// The game services of the desktop build, answered on this computer; nothing goes over
// the network. The player is a local profile beside the stored settings (profile.json):
//   - the services are always available;
//   - a silent sign-in succeeds while the profile has a signed-in player, else it reports
//     SIGN_IN_REQUIRED;
//   - the interactive sign-in opens the sign-in dialog (SignInDialog): a name signs in
//     (the profile is created at the first sign-in), Cancel reports SIGN_IN_CANCELLED;
//   - signing out keeps the profile and its achievements, signed out;
//   - an unlock is kept in the profile with its date and announced by a popup placed by
//     the popup gravity, once the popup view is set; an unlock that is already kept, one
//     of an unknown achievement or one without a signed-in player changes nothing.
// Achievement titles come from the project's service settings.
class DesktopPlayServices final : public PlayServices {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static constexpr const char* kProfileFileName = "profile.json";
    static constexpr const char* kPopupHeading = "Achievement unlocked";

    // `profileFile` empty: the profile lives in memory only. `clock` empty: the system clock.
    DesktopPlayServices(World& world, std::filesystem::path profileFile, Clock clock = {});
    ~DesktopPlayServices() override;

    // Beside the world's stored settings; empty without them.
    static std::filesystem::path profileFileFor(const World& world);

    int availability() override { return kAvailable; }
    void makeAvailable(std::function<void(bool)> done) override;
    void signInSilently(const SignInOptions& options, std::function<void(const SignInResult&)> done) override;
    void signInInteractively(const SignInOptions& options, std::function<void(const SignInResult&)> done) override;
    void signOut(const SignInOptions& options, std::function<void()> done) override;
    std::optional<PlayerAccount> lastSignedInAccount() const override { return lastAccount_; }
    void setViewForPopups() override { viewSet_ = true; }
    void setGravityForPopups(int gravity) override { gravity_ = gravity; }
    void unlockAchievement(const std::string& id) override;
    std::vector<AchievementRecord> loadAchievements() override;

    // Shows the next waiting popup once the one on screen has gone.
    void frameBegin(World& world) override;

    // --- the stand-in's own ---
    const LocalProfile& profile();
    // The open sign-in dialog, or null.
    SignInDialog* dialog() const;
    // The popup on screen, or null.
    ServicePopup* popup() const;
    int popupsShown() const { return popupsShown_; }

private:
    void ensureLoaded();
    void store();
    PlayerAccount account() const { return {profile_.playerId, profile_.playerName}; }
    void answerDialog(std::optional<std::string> name);

    World& world_;
    std::filesystem::path file_;
    Clock clock_;
    LocalProfile profile_;
    bool loaded_ = false;
    std::optional<PlayerAccount> lastAccount_;
    bool viewSet_ = false;
    int gravity_ = PopupGravity::kTop | PopupGravity::kCenterHorizontal;
    Ref<SignInDialog> dialog_;
    std::function<void(const SignInResult&)> pendingSignIn_;
    std::deque<std::string> waitingPopups_;
    Ref<ServicePopup> popup_;
    int popupsShown_ = 0;
};

}  // namespace qm
