#pragma once

#include <deque>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/services/banner_view.h"

namespace qm {

class DesktopMobileAds;
class GameObject;
class HouseBannerView;
class World;

// The click target of a shown house banner.
class HouseBanner final : public Component {
    QM_COMPONENT(HouseBanner)

public:
    void click();

private:
    friend class HouseBannerView;
    HouseBannerView* view_ = nullptr;  // cleared when the view lets the banner go
};

// A banner of DesktopMobileAds: once loaded it shows the house banner ("Thanks for playing
// Quillmoth" beside the moon) at its screen position, on a canvas of its own above the
// game's UI, for as long as the view lives.
class HouseBannerView final : public BannerView {
public:
    static constexpr const char* kText = "Thanks for playing Quillmoth";
    static constexpr const char* kTurnedOff = "No ad to show: the house banner is turned off";
    // Canvas units per density-independent pixel.
    static constexpr float kDensity = 1.5f;

    HouseBannerView(DesktopMobileAds& ads, World& world, AdSize size, AdPosition position, bool enabled);
    ~HouseBannerView() override;

    void loadAd(const AdRequest& request) override;
    // The banner's own object while shown, or null.
    GameObject* shown() const;

    // --- from the facility and the banner ---
    void deliverEvents();
    void clicked();

private:
    enum class Event { Loaded, Failed, Opening, Closed };

    void release() override;
    void show();

    DesktopMobileAds* ads_;
    World& world_;
    AdSize size_;
    AdPosition position_;
    bool enabled_;
    std::deque<Event> events_;
    Ref<GameObject> banner_;
};

}  // namespace qm
