/*
 * Shows the house banner on screen and reports what happens to it through the raise functions.
 * loadAd and clicked only queue events; deliverEvents takes them out in order, builds the banner
 * when Loaded comes up and raises the matching notification. A click goes from the button to the
 * HouseBanner component on the canvas root and from there to the view. That component holds a
 * plain pointer to the view, which release clears before destroying the objects.
 */
#include "engine/services/house_banner_view.h"

#include "engine/core/world.h"
#include "engine/services/desktop_mobile_ads.h"
#include "engine/services/overlay_builder.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"

namespace qm {

void HouseBanner::click() {
    if (view_) view_->clicked();
}

HouseBannerView::HouseBannerView(DesktopMobileAds& ads, World& world, AdSize size, AdPosition position, bool enabled)
    : ads_(&ads), world_(world), size_(size), position_(position), enabled_(enabled) {
    ads.attach(*this);
}

HouseBannerView::~HouseBannerView() {
    destroy();
    ads_->detach(*this);
}

void HouseBannerView::loadAd(const AdRequest& /*request*/) {
    if (destroyed()) return;
    events_.push_back(enabled_ ? Event::Loaded : Event::Failed);
}

GameObject* HouseBannerView::shown() const { return banner_.get(); }

void HouseBannerView::clicked() {
    if (destroyed()) return;
    events_.push_back(Event::Opening);
    events_.push_back(Event::Closed);
}

void HouseBannerView::deliverEvents() {
    // destroyed() is tested before each event, so a handler that destroys the view keeps the
    // remaining events from being raised.
    while (!events_.empty() && !destroyed()) {
        const Event e = events_.front();
        events_.pop_front();
        switch (e) {
            case Event::Loaded:
                show();
                raiseLoaded();
                break;
            case Event::Failed:
                raiseFailedToLoad(kTurnedOff);
                break;
            case Event::Opening:
                raiseOpening();
                break;
            case Event::Closed:
                raiseClosed();
                break;
        }
    }
}

void HouseBannerView::show() {
    // A repeated load keeps the banner already on screen; deliverEvents still raises its loaded
    // notification.
    if (banner_) return;
    World::CreationBatch batch(world_);
    GameObject& root = OverlayBuilder::canvas(world_, "HouseBanner", OverlayBuilder::kBannerOrder);
    HouseBanner& target = root.addComponent<HouseBanner>();
    target.view_ = this;
    const bool top = position_ == AdPosition::Top;
    const Vec2 edge{0.5f, top ? 1.0f : 0.0f};
    // A size of 320 by 50 becomes 480 by 75 canvas units.
    const Vec2 size{static_cast<float>(size_.width) * kDensity, static_cast<float>(size_.height) * kDensity};
    GameObject& box = OverlayBuilder::element(root, "Banner", edge, edge, {0.0f, 0.0f}, size);
    OverlayBuilder::panel(box);
    UiButton& button = box.addComponent<UiButton>();
    button.targetGraphic = &box;
    UiCall call;
    // The click is bound by names: the HouseBanner component sits on the root, not on the box that
    // carries the button.
    call.target = &root;
    call.component = HouseBanner::kTypeName;
    call.function = "click";
    button.onClick.push_back(std::move(call));

    const float h = size.y;
    GameObject& icon = OverlayBuilder::element(box, "Moon", {0.0f, 0.5f}, {0.0f, 0.5f}, {h * 0.2f, 0.0f},
                                               {h * 0.72f, h * 0.72f});
    UiImage& moon = icon.addComponent<UiImage>();
    moon.sprite = "Moon";
    moon.preserveAspect = true;
    moon.raycastTarget = false;
    // At 480 by 75 the moon covers 15 to 69 from the left and the text box 78.75 to 461.25, so
    // they don't overlap.
    GameObject& text = OverlayBuilder::element(box, "Text", {0.5f, 0.5f}, {0.5f, 0.5f}, {h * 0.4f, 0.0f},
                                               {size.x - h * 1.3f, h * 0.8f});
    OverlayBuilder::label(text, kText, h * 0.34f, OverlayBuilder::kGold);
    banner_ = &root;
}

void HouseBannerView::release() {
    events_.clear();
    if (GameObject* go = banner_.get()) {
        // A click that still reaches the component after this finds no view and does nothing.
        if (HouseBanner* target = go->getComponent<HouseBanner>()) target->view_ = nullptr;
        world_.destroy(*go);
    }
    banner_ = nullptr;
}

}  // namespace qm
