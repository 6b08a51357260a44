#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qm {
class BannerView;
}

// The banner at the top of the screen: initialises the mobile-ads facility with this
// build's application identifier, requests one banner for this build's banner unit, logs
// its events, and removes it when the ad closes or a close control asks (`setclose`).
// One lives at a time (`s_instance`); a second one removes itself. A removed banner is not
// requested again in that run.
class useAds final : public qm::Component {
    QM_COMPONENT(useAds)

public:
    static qm::Ref<useAds> s_instance;

    std::unique_ptr<qm::BannerView> bannerView;
    // Remove the banner on the next frame.
    bool close = false;

    useAds();
    ~useAds() override;

    void RequestBanner();
    void setclose() { close = true; }

    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& a_Message);
    void HandleOnAdOpened();
    void HandleOnAdClosed();
    void HandleOnAdLeavingApplication();

    void visitFields(qm::FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
};
