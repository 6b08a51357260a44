#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/world.h"
#include "engine/services/banner_view.h"
#include "engine/services/mobile_ads.h"
#include "engine/services/play_services.h"

namespace services_test {

// Installs a test's game services or ads facility as the world's and returns it.
template <class T>
T& installed(qm::World& world, std::unique_ptr<T> facility) {
    // Taken before the move, since facility is null afterwards; it stays valid only while the
    // installed object lives.
    T& ref = *facility;
    if constexpr (std::is_base_of_v<qm::PlayServices, T>)
        qm::PlayServices::install(world, std::move(facility));
    else
        qm::MobileAds::install(world, std::move(facility));
    return ref;
}

// Game services that answer as a test says, and write down every request in order:
// "makeAvailable", "silent", "interactive", "signOut", "view", "gravity 49", "unlock <id>".
struct FakePlayServices final : qm::PlayServices {
    int availabilityStatus = kAvailable;
    bool resolvable = true;
    std::optional<qm::PlayerAccount> lastAccount;
    // By default the silent sign-in fails and the interactive one succeeds, so code that falls
    // back from one to the other is taken through both.
    qm::SignInResult silent = qm::SignInResult::failed(qm::SignInStatus::SignInRequired);
    // None: the interactive sign-in stays open until answerInteractive.
    std::optional<qm::SignInResult> interactive = qm::SignInResult::succeeded();
    std::vector<std::string> requests;
    std::vector<qm::SignInOptions> signOutOptions;

    void answerInteractive(const qm::SignInResult& result) {
        // The callback is moved out and the member cleared before the call, so a new interactive
        // request made inside done stays held instead of being wiped. With nothing held, the call
        // does nothing.
        auto done = std::move(heldInteractive_);
        heldInteractive_ = nullptr;
        if (done) done(result);
    }

    int availability() override { return availabilityStatus; }
    void makeAvailable(std::function<void(bool)> done) override {
        requests.push_back("makeAvailable");
        done(resolvable);
    }
    void signInSilently(const qm::SignInOptions&, std::function<void(const qm::SignInResult&)> done) override {
        requests.push_back("silent");
        // The answer comes inside the call, before it returns, so no frame has to be stepped for
        // it.
        done(silent);
    }
    void signInInteractively(const qm::SignInOptions&, std::function<void(const qm::SignInResult&)> done) override {
        requests.push_back("interactive");
        // Only one request can be held: a second one left open replaces the first, whose callback
        // is then dropped.
        if (interactive)
            done(*interactive);
        else
            heldInteractive_ = std::move(done);
    }
    void signOut(const qm::SignInOptions& options, std::function<void()> done) override {
        requests.push_back("signOut");
        signOutOptions.push_back(options);
        // Cleared before done runs, so a callback that asks for the last account already finds
        // none.
        lastAccount.reset();
        done();
    }
    std::optional<qm::PlayerAccount> lastSignedInAccount() const override { return lastAccount; }
    void setViewForPopups() override { requests.push_back("view"); }
    void setGravityForPopups(int gravity) override { requests.push_back("gravity " + std::to_string(gravity)); }
    void unlockAchievement(const std::string& id) override { requests.push_back("unlock " + id); }
    std::vector<qm::AchievementRecord> loadAchievements() override { return {}; }

private:
    std::function<void(const qm::SignInResult&)> heldInteractive_;
};

// A banner whose events the test raises; it counts loads and destructions.
struct FakeBanner final : qm::BannerView {
    int loads = 0;
    // Points at a counter outside the banner, so the count can be read after the banner is gone;
    // the counter must outlive it.
    int* destroyed;
    explicit FakeBanner(int* destroyCount) : destroyed(destroyCount) {}
    // Called here, while the object is still a FakeBanner, so that destroy() can reach the
    // release() override below; from the base destructor it no longer could.
    ~FakeBanner() override { destroy(); }

    void loadAd(const qm::AdRequest&) override { ++loads; }
    void loaded() { raiseLoaded(); }
    void failed(const std::string& message) { raiseFailedToLoad(message); }
    void opening() { raiseOpening(); }
    void closed() { raiseClosed(); }
    void leaving() { raiseLeavingApplication(); }

private:
    void release() override { ++*destroyed; }
};

struct FakeMobileAds final : qm::MobileAds {
    std::vector<std::string> requests;
    FakeBanner* banner = nullptr;  // the last made; owned by its requester
    int bannersDestroyed = 0;

    void initialize(const std::string& applicationId) override { requests.push_back("initialize " + applicationId); }
    std::unique_ptr<qm::BannerView> createBanner(const std::string& adUnitId, qm::AdSize size,
                                                 qm::AdPosition position) override {
        requests.push_back("banner " + adUnitId + " " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                           (position == qm::AdPosition::Top ? " top" : " bottom"));
        auto b = std::make_unique<FakeBanner>(&bannersDestroyed);
        // Dangles once the requester deletes the banner, so tests may use it only while that
        // banner is alive.
        banner = b.get();
        return b;
    }
};

}  // namespace services_test
