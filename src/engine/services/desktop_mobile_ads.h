#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/services/mobile_ads.h"

namespace qm {

class HouseBannerView;

// The desktop build's ads: no network and no third-party ads. A banner shows the house
// banner, our own thanks to the player, while the project's services settings have
// "houseBanner" on; with it off every load fails with a message. Clicking the house banner
// opens nothing: it reports opening and closing at once. Events reach the banners'
// handlers at the start of the next frame.
class DesktopMobileAds final : public MobileAds {
public:
    explicit DesktopMobileAds(World& world);
    ~DesktopMobileAds() override;

    void initialize(const std::string& applicationId) override;
    std::unique_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size, AdPosition position) override;
    void frameBegin(World& world) override;

    bool initialized() const { return initialized_; }

    // Banners tell the facility they exist, so it can deliver their events.
    void attach(HouseBannerView& banner);
    void detach(HouseBannerView& banner);

private:
    World& world_;
    bool initialized_ = false;
    std::vector<HouseBannerView*> banners_;
};

}  // namespace qm
