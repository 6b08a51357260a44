/*
 * Owns one banner from request to removal. start() initialises the ads facility and requests the
 * banner, whose events come back through callbacks that first check that this component still
 * exists. Closing is split in two: an event or control only sets `close`, and the next update()
 * destroys the banner and clears the flag.
 */
#include "game/services/use_ads.h"

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/log/log.h"
#include "engine/services/banner_view.h"
#include "engine/services/mobile_ads.h"

qm::Ref<useAds> useAds::s_instance;

// Defined here, where BannerView is a complete type, because the header only declares it and the
// unique_ptr member needs the full type to delete it.
useAds::useAds() = default;
useAds::~useAds() = default;

void useAds::visitFields(qm::FieldVisitor& v) { v.field("close", close, "Remove the banner on the next frame"); }

void useAds::awake() {
    if (useAds* live = s_instance.get(); live && live != this) {
        world().destroy(*this);
        return;
    }
    s_instance = this;
}

void useAds::onDestroy() {
    if (s_instance.get() == this) s_instance = nullptr;
    // A duplicate never requested a banner, since its start() returns early, so its pointer is
    // null here.
    if (bannerView) bannerView->destroy();
}

void useAds::start() {
    if (s_instance.get() != this) return;
    qm::MobileAds::of(world()).initialize(world().project().services.adsApplicationId);
    RequestBanner();
}

void useAds::RequestBanner() {
    // A repeated request removes the earlier banner first, so two are not left on screen.
    if (bannerView) bannerView->destroy();
    bannerView = qm::MobileAds::of(world()).createBanner(world().project().services.bannerAdUnitId,
                                                          qm::AdSize::banner(), qm::AdPosition::Top);
    qm::Ref<useAds> self(this);
    // The handlers are all attached before loadAd(), so an event raised during loading finds them
    // in place.
    bannerView->onLoaded([self] {
        if (useAds* me = self.get()) me->HandleOnAdLoaded();
    });
    bannerView->onFailedToLoad([self](const std::string& message) {
        if (useAds* me = self.get()) me->HandleOnAdFailedToLoad(message);
    });
    bannerView->onOpening([self] {
        if (useAds* me = self.get()) me->HandleOnAdOpened();
    });
    bannerView->onClosed([self] {
        if (useAds* me = self.get()) me->HandleOnAdClosed();
    });
    bannerView->onLeavingApplication([self] {
        if (useAds* me = self.get()) me->HandleOnAdLeavingApplication();
    });
    bannerView->loadAd(qm::AdRequest{});
    qm::Log::info("LoadbannerViewFinish");
}

void useAds::HandleOnAdLoaded() { qm::Log::info("HandleAdLoaded event received"); }

void useAds::HandleOnAdFailedToLoad(const std::string& a_Message) {
    qm::Log::info("HandleFailedToReceiveAd event received with message: " + a_Message);
}

void useAds::HandleOnAdOpened() { qm::Log::info("HandleAdOpened event received"); }

void useAds::HandleOnAdClosed() {
    qm::Log::info("HandleAdClosed event received");
    // Only marks the banner: destroying it here would delete the object whose callback is still
    // running.
    close = true;
}

void useAds::HandleOnAdLeavingApplication() { qm::Log::info("HandleAdLeavingApplication event received"); }

void useAds::update() {
    if (!close) return;
    qm::Log::info("close");
    if (bannerView) {
        bannerView->destroy();
        // Leaves the pointer null, so onDestroy() does not destroy the same banner twice.
        bannerView.reset();
    }
    // Cleared even when there was no banner, so a request to close does not linger and remove a
    // later one.
    close = false;
}
