#pragma once

#include <memory>
#include <string>

#include "engine/core/engine_system.h"
#include "engine/services/banner_view.h"

namespace qm {

class World;

// The mobile-ads facility: initialised once with the application's identifier, it makes
// banner views for an ad unit. The desktop build shows its own house banner
// (DesktopMobileAds); tests install their own before anything asks.
class MobileAds : public EngineSystem {
public:
    // The world's facility; the desktop one when none was installed.
    static MobileAds& of(World& world);
    // Makes `ads` the world's; the first one installed stays.
    static MobileAds& install(World& world, std::unique_ptr<MobileAds> ads);

    virtual void initialize(const std::string& applicationId) = 0;
    virtual std::unique_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
};

}  // namespace qm
