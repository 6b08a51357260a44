#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/math/vec2.h"

namespace qm {

class GameObject;
class UiButton;
class UiImage;
class UiText;
class World;

// Builds the desktop stand-ins' screen overlays (the sign-in dialog, popups, the house
// banner) in the menus' look: each on a root canvas of its own above the game's UI, kept
// across scene loads, made of the menus' panel and button art.
class OverlayBuilder {
public:
    OverlayBuilder() = delete;

    // Canvas sorting orders: above the menus (10), the dialog above everything.
    static constexpr int kBannerOrder = 900;
    static constexpr int kPopupOrder = 950;
    static constexpr int kDialogOrder = 1000;

    static constexpr Color kMoon = Color::rgb8(255, 244, 214);
    static constexpr Color kGold = Color::rgb8(255, 226, 140);
    static constexpr Color kText = Color(0.96f, 0.94f, 1.0f, 1.0f);

    static GameObject& canvas(World& world, const std::string& name, int sortingOrder);
    // A box of `size` whose pivot sits at `position` from `anchor` (fractions of the parent).
    static GameObject& element(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 position,
                               Vec2 size);
    // A sprite of the menus' art drawn sliced (16-pixel borders), tinted.
    static UiImage& sliced(GameObject& go, const std::string& sprite, Color color = Color::white());
    // The menus' rounded panel.
    static UiImage& panel(GameObject& go, Color color = Color::white()) { return sliced(go, "UiPanel", color); }
    static UiText& label(GameObject& go, const std::string& text, float fontSize, Color color);
    // A menu button whose click runs `function` of `component` on `target`.
    static UiButton& button(GameObject& parent, const std::string& name, const std::string& text, Vec2 position,
                            GameObject& target, const std::string& component, const std::string& function);
};

}  // namespace qm
