#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/render/renderer_component.h"
#include "engine/render/scenery.h"

namespace qm {

struct Sprite;

// The backdrop of the setting the camera is in (SceneryMap): a sky gradient over the whole
// view and the setting's parallax layers, each reaching past the view where a climb or a
// drop could show its edge. Approaching the border of two settings the backdrops cross-fade
// over the last `blendWidth` units of camera travel. One draw per layer.
class SceneryBackdrop final : public RendererComponent {
    QM_COMPONENT(SceneryBackdrop)

public:
    float blendWidth = 12.0f;

    SceneryBackdrop() { sortingLayerName = "Background"; }
    void visitFields(FieldVisitor& v) override;
    void awake() override;
    void collectDraws(RenderContext& context) override;

    // The settings showing at camera x and their shares (the second share 0 away from a
    // border).
    struct Blend {
        Scenery first = Scenery::Forest;
        Scenery second = Scenery::Forest;
        float secondShare = 0.0f;
    };
    Blend blendAt(float x) const;

private:
    void drawLayer(RenderContext& context, const BackdropLayerLook& layer, const Sprite& sprite, float alpha,
                   float depth);

    bool ready_ = false;
    std::array<std::vector<std::shared_ptr<const Sprite>>, kSceneryCount> sprites_;
    std::shared_ptr<const Sprite> white_;
};

}  // namespace qm
