/*
 * Assembles the canvases, boxes, images, labels and buttons that the service overlays are made of.
 * An overlay starts with canvas, adds boxes under it with element, and then puts an image or a
 * label on each box. Nothing is remembered here, and the functions return references to what they
 * made so that callers can adjust it.
 */
#include "engine/services/overlay_builder.h"

#include "engine/core/world.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"

namespace qm {

GameObject& OverlayBuilder::canvas(World& world, const std::string& name, int sortingOrder) {
    GameObject& go = world.createObject(name);
    go.addComponent<UiCanvas>().sortingOrder = sortingOrder;
    // The canvas outlives scene changes, so whoever shows an overlay has to destroy it.
    world.dontDestroyOnLoad(go);
    return go;
}

GameObject& OverlayBuilder::element(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pivot,
                                    Vec2 position, Vec2 size) {
    GameObject& go = parent.world().createObject(name, &parent.transform());
    UiRect& rect = go.addComponent<UiRect>();
    // Both anchors on one point make the box keep `size` whatever the size of its parent.
    rect.anchorMin = rect.anchorMax = anchor;
    rect.pivot = pivot;
    rect.sizeDelta = size;
    rect.setAnchoredPosition(position);
    return go;
}

UiImage& OverlayBuilder::sliced(GameObject& go, const std::string& sprite, Color color) {
    UiImage& image = go.addComponent<UiImage>();
    image.sprite = sprite;
    image.type = UiImageType::Sliced;
    image.sliceBorder = 16.0f;
    image.sliceScale = 0.75f;
    image.color = color;
    return image;
}

UiText& OverlayBuilder::label(GameObject& go, const std::string& text, float fontSize, Color color) {
    UiText& t = go.addComponent<UiText>();
    t.text = text;
    t.fontSize = fontSize;
    t.color = color;
    return t;
}

UiButton& OverlayBuilder::button(GameObject& parent, const std::string& name, const std::string& text, Vec2 position,
                                 GameObject& target, const std::string& component, const std::string& function) {
    GameObject& go = element(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {200.0f, 58.0f});
    sliced(go, "UiButton");
    label(go, text, 26.0f, kText);
    // The menus' gold frame while the button has the keyboard focus.
    GameObject& focus = parent.world().createObject("Focus", &go.transform());
    UiRect& rect = focus.addComponent<UiRect>();
    // Stretched over the button and 14 units larger each way: 214 by 72 around the 200 by 58
    // button.
    rect.anchorMin = {0.0f, 0.0f};
    rect.anchorMax = {1.0f, 1.0f};
    rect.sizeDelta = {14.0f, 14.0f};
    // The frame reaches past the button, so it must not catch the pointer itself.
    sliced(focus, "UiFrame").raycastTarget = false;
    focus.setActive(false);
    UiButton& b = go.addComponent<UiButton>();
    b.targetGraphic = &go;
    b.selectionMark = &focus;
    b.highlightedColor = Color(0.86f, 0.84f, 1.0f, 1.0f);
    b.selectedColor = Color(1.0f, 0.96f, 0.86f, 1.0f);
    b.pressedColor = Color(0.7f, 0.66f, 0.86f, 1.0f);
    UiCall call;
    call.target = &target;
    // Component and function are given as strings, so renaming either means changing the callers
    // too.
    call.component = component;
    call.function = function;
    b.onClick.push_back(std::move(call));
    return b;
}

}  // namespace qm
