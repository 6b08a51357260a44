/*
 * Shows a short two-line notice that fades in, stays and fades out. show builds the whole overlay
 * and places it by gravity; start notes the time, and update works out the opacity from the time
 * passed since then. The popup destroys its own canvas root at the end, so a holder of the popup
 * must expect it to vanish.
 */
#include "engine/services/service_popup.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/services/overlay_builder.h"
#include "engine/services/play_services.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"

namespace qm {

namespace {

// Fractions of the screen for the gravity's two parts; top centre when a part is unset.
Vec2 gravityAnchor(int gravity) {
    float x = 0.5f, y = 1.0f;
    // Each part is masked out and matched whole: kBottom | kRight is 85, which splits into 80 and
    // 5 and gives the anchor (1, 0).
    switch (gravity & PopupGravity::kHorizontalMask) {
        case PopupGravity::kLeft:
            x = 0.0f;
            break;
        case PopupGravity::kRight:
            x = 1.0f;
            break;
        default:
            break;
    }
    switch (gravity & PopupGravity::kVerticalMask) {
        case PopupGravity::kBottom:
            y = 0.0f;
            break;
        case PopupGravity::kCenterVertical:
            y = 0.5f;
            break;
        default:
            break;
    }
    return {x, y};
}

}  // namespace

ServicePopup& ServicePopup::show(World& world, const std::string& heading, const std::string& text, int gravity) {
    World::CreationBatch batch(world);
    GameObject& root = OverlayBuilder::canvas(world, "ServicePopup", OverlayBuilder::kPopupOrder);
    ServicePopup& popup = root.addComponent<ServicePopup>();
    popup.text_ = text;
    // Starts invisible so that nothing flashes up before the first update sets the fade.
    root.addComponent<UiGroup>().alpha = 0.0f;

    const Vec2 anchor = gravityAnchor(gravity);
    // A margin from the screen's edge towards its middle; at the top or the bottom it
    // clears a banner there.
    const Vec2 margin{(0.5f - anchor.x) * 48.0f, (0.5f - anchor.y) * 2.0f * kEdgeMargin};
    // With the anchor also used as pivot, the margin is the gap to the edge: top centre gives (0,
    // -kEdgeMargin), the left edge 24 units to the right.
    GameObject& box = OverlayBuilder::element(root, "Box", anchor, anchor, margin, {500.0f, 92.0f});
    OverlayBuilder::panel(box).raycastTarget = false;
    const Vec2 centre{0.5f, 0.5f};
    GameObject& top = OverlayBuilder::element(box, "Heading", centre, centre, {0.0f, 20.0f}, {460.0f, 28.0f});
    OverlayBuilder::label(top, heading, 19.0f, OverlayBuilder::kGold);
    GameObject& line = OverlayBuilder::element(box, "Text", centre, centre, {0.0f, -14.0f}, {460.0f, 38.0f});
    OverlayBuilder::label(line, text, 28.0f, OverlayBuilder::kMoon);
    return popup;
}

void ServicePopup::start() { shownAt_ = time().realtimeAsDouble(); }

void ServicePopup::update() {
    // Subtracting in double before narrowing keeps the short difference exact enough however large
    // the clock has grown.
    const float t = static_cast<float>(time().realtimeAsDouble() - shownAt_);
    const float total = kShowSeconds + 2.0f * kFadeSeconds;
    if (t >= total) {
        world().destroy(gameObject());
        return;
    }
    // The smallest term wins: the second rises during the fade-in, 1 holds in between, and the
    // third falls to 0 at `total`. Halfway through either fade the result is 0.5.
    const float alpha = std::min({1.0f, t / kFadeSeconds, (total - t) / kFadeSeconds});
    if (UiGroup* group = getComponent<UiGroup>()) group->alpha = std::max(alpha, 0.0f);
}

}  // namespace qm
