/*
 * Provides the world's ads system and passes events on to its banners. The facility is created on
 * first use, and frameBegin goes through the attached banners and lets each deliver its waiting
 * events. It holds plain pointers and does not own the banners.
 */
#include "engine/services/desktop_mobile_ads.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/services/house_banner_view.h"

namespace qm {

MobileAds& MobileAds::of(World& world) {
    if (auto* ads = world.system<MobileAds>()) return *ads;
    return install(world, std::make_unique<DesktopMobileAds>(world));
}

MobileAds& MobileAds::install(World& world, std::unique_ptr<MobileAds> ads) {
    // The first facility stays and a later one is dropped, so a replacement has to be installed
    // before the first call of of().
    if (auto* installed = world.system<MobileAds>()) return *installed;
    return world.addSystem<MobileAds>(std::move(ads));
}

DesktopMobileAds::DesktopMobileAds(World& world) : world_(world) {}

DesktopMobileAds::~DesktopMobileAds() = default;

void DesktopMobileAds::initialize(const std::string& /*applicationId*/) { initialized_ = true; }

std::unique_ptr<BannerView> DesktopMobileAds::createBanner(const std::string& /*adUnitId*/, AdSize size,
                                                           AdPosition position) {
    return std::make_unique<HouseBannerView>(*this, world_, size, position, world_.project().services.houseBanner);
}

void DesktopMobileAds::attach(HouseBannerView& banner) { banners_.push_back(&banner); }

void DesktopMobileAds::detach(HouseBannerView& banner) {
    banners_.erase(std::remove(banners_.begin(), banners_.end(), &banner), banners_.end());
}

void DesktopMobileAds::frameBegin(World& /*world*/) {
    // A handler may destroy a banner (or its owner): deliver only to those still here.
    const std::vector<HouseBannerView*> banners = banners_;
    // The copied pointer may be dangling, so it is looked up by address before use; a banner
    // attached during delivery waits for the next frame.
    for (HouseBannerView* b : banners)
        if (std::find(banners_.begin(), banners_.end(), b) != banners_.end()) b->deliverEvents();
}

}  // namespace qm
