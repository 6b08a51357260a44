/*
 * Plays the part of a sign-in and achievements service from a local profile file. The profile is
 * read on first need and written back after each change. A sign-in, silent or through the dialog,
 * fills lastAccount_, which unlocking and listing achievements depend on. New unlocks queue their
 * titles, and frameBegin shows them as popups one after another.
 */
#include "engine/services/desktop_play_services.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/services/service_popup.h"
#include "engine/services/sign_in_dialog.h"
#include "engine/settings/settings_store.h"

namespace qm {

DesktopPlayServices::DesktopPlayServices(World& world, std::filesystem::path profileFile, Clock clock)
    : world_(world), file_(std::move(profileFile)), clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return std::chrono::system_clock::now(); };
}

DesktopPlayServices::~DesktopPlayServices() = default;

std::filesystem::path DesktopPlayServices::profileFileFor(const World& world) {
    const SettingsStore* settings = world.settings();
    // Without a settings store the path is empty, and the profile then lives in memory alone.
    return settings ? settings->file().parent_path() / kProfileFileName : std::filesystem::path();
}

void DesktopPlayServices::ensureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    if (!file_.empty()) profile_ = LocalProfile::load(file_);
}

void DesktopPlayServices::store() {
    if (!file_.empty()) profile_.save(file_);
}

const LocalProfile& DesktopPlayServices::profile() {
    ensureLoaded();
    return profile_;
}

void DesktopPlayServices::makeAvailable(std::function<void(bool)> done) {
    if (done) done(true);
}

void DesktopPlayServices::signInSilently(const SignInOptions& /*options*/,
                                         std::function<void(const SignInResult&)> done) {
    ensureLoaded();
    SignInResult result = SignInResult::failed(SignInStatus::SignInRequired);
    // A stored profile counts when its player has not signed out since; otherwise the caller has
    // to ask through the dialog.
    if (profile_.hasPlayer() && profile_.signedIn) {
        lastAccount_ = account();
        result = SignInResult::succeeded();
    }
    if (done) done(result);
}

void DesktopPlayServices::signInInteractively(const SignInOptions& /*options*/,
                                              std::function<void(const SignInResult&)> done) {
    ensureLoaded();
    // One dialog at a time: a second request fails at once and leaves the first one's callback
    // waiting.
    if (dialog_) {
        if (done) done(SignInResult::failed(SignInStatus::InProgress));
        return;
    }
    pendingSignIn_ = std::move(done);
    const std::string name = profile_.hasPlayer() ? profile_.playerName : "Player";
    dialog_ = &SignInDialog::open(world_, name, [this](std::optional<std::string> answer) { answerDialog(std::move(answer)); });
}

void DesktopPlayServices::answerDialog(std::optional<std::string> name) {
    // Both members are cleared before the callback runs, so it may start another sign-in without
    // being told that one is in progress.
    dialog_ = nullptr;
    auto done = std::move(pendingSignIn_);
    pendingSignIn_ = nullptr;
    SignInResult result = SignInResult::failed(SignInStatus::Cancelled);
    if (name) {
        // A returning player keeps the id even when the dialog gives a new name.
        if (!profile_.hasPlayer()) profile_.playerId = LocalProfile::newPlayerId();
        profile_.playerName = *name;
        profile_.signedIn = true;
        store();
        lastAccount_ = account();
        result = SignInResult::succeeded();
    }
    if (done) done(result);
}

void DesktopPlayServices::signOut(const SignInOptions& /*options*/, std::function<void()> done) {
    ensureLoaded();
    // Name, id and unlocks stay in the profile, so signing in again brings the achievements back.
    lastAccount_.reset();
    if (profile_.signedIn) {
        profile_.signedIn = false;
        store();
    }
    if (done) done();
}

void DesktopPlayServices::unlockAchievement(const std::string& id) {
    ensureLoaded();
    // Tests this session's account, not the stored signedIn flag: a profile saved as signed in
    // unlocks nothing until a sign-in has succeeded.
    if (!lastAccount_) {
        Log::warning("Achievement " + id + " not unlocked: no player is signed in");
        return;
    }
    const std::string title = world_.project().services.titleOf(id);
    if (title.empty()) {
        Log::error("Achievement " + id + " not unlocked: it is not one of this build's achievements");
        return;
    }
    // A repeated unlock keeps its first timestamp and raises no second popup.
    if (profile_.findUnlock(id)) return;
    profile_.unlocks.push_back({id, LocalProfile::formatTimestamp(clock_())});
    store();
    if (viewSet_) waitingPopups_.push_back(title);
}

std::vector<AchievementRecord> DesktopPlayServices::loadAchievements() {
    ensureLoaded();
    std::vector<AchievementRecord> out;
    for (const ServiceSettings::Achievement& a : world_.project().services.achievements) {
        AchievementRecord r{a.id, a.title, false, {}};
        // While signed out every achievement is listed as locked, whatever the profile holds.
        if (const LocalProfile::Unlock* u = lastAccount_ ? profile_.findUnlock(a.id) : nullptr) {
            r.unlocked = true;
            r.unlockedAt = u->unlockedAt;
        }
        out.push_back(std::move(r));
    }
    return out;
}

void DesktopPlayServices::frameBegin(World& world) {
    // Two unlocks in one frame show in turn, oldest first.
    if (popup_ || waitingPopups_.empty()) return;
    popup_ = &ServicePopup::show(world, kPopupHeading, waitingPopups_.front(), gravity_);
    waitingPopups_.pop_front();
    ++popupsShown_;
}

SignInDialog* DesktopPlayServices::dialog() const { return dialog_.get(); }

ServicePopup* DesktopPlayServices::popup() const { return popup_.get(); }

}  // namespace qm
