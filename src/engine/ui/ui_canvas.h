#pragma once

#include <functional>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/render/renderer_component.h"
#include "engine/ui/ui_frame.h"

namespace qm {

// The root of a screen-space UI tree. Its box is the whole screen measured in canvas units:
// the screen scaled so that `referenceResolution` keeps its proportions, matching the
// screen's width (`matchWidthOrHeight` 0), its height (1) or a blend in between (0.5
// scales by the geometric mean). Everything below is laid out in those units (see UiRect)
// and drawn in hierarchy order, after the camera's image passes. Canvases draw by sorting
// layer and order like other screen-space renderers; a canvas inside another canvas is
// just part of its tree.
class UiCanvas final : public RendererComponent {
    QM_COMPONENT(UiCanvas)

public:
    Vec2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;

    // Screen (or window) pixels per canvas unit for a screen of this size.
    float scaleFactor(Vec2 screenSize) const;
    Vec2 size(Vec2 screenSize) const;
    // A window pixel (origin top left, y down) in canvas units (origin bottom left, y up).
    Vec2 toCanvas(Vec2 windowPixel, Vec2 windowSize) const;
    // No canvas above it: it draws and takes pointer input.
    bool isRoot() const;

    // Every active object of the tree, parents before children, siblings in order, with its
    // frame; returning false skips the object's children.
    using Visitor = std::function<bool(GameObject&, const UiFrame&)>;
    void walk(Vec2 canvasSize, const Visitor& visit) const;
    // The frame of one element below a root canvas; false when it is not under one.
    static bool frameOf(const GameObject& element, Vec2 screenSize, UiFrame& out, const UiCanvas** canvas = nullptr);
    // Active root canvases, back to front.
    static std::vector<UiCanvas*> roots(World& world);

    bool screenSpace() const override { return true; }
    void visitFields(FieldVisitor& v) override;
    void collectDraws(RenderContext& context) override;

private:
    void walkFrom(GameObject& go, const UiFrame& frame, const Visitor& visit) const;
};

}  // namespace qm
