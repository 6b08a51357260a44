#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/vec2.h"
#include "engine/render/renderer_component.h"
#include "engine/render/scenery.h"

namespace qm {

class BoxVisual;
struct Sprite;

// Dresses the scene's solid boxes and water (SceneryMap) in the setting they lie in: each
// box filled with its setting's skin, reaching to the view's edges where it is ground, an
// outer wall or a cave roof, its open tops edged (grass, glowing moss, leaves), its open
// sides and undersides shaded, decorations along them (ferns, mushrooms, roots,
// stalactites, vines), and water with a shimmering surface. The boxes' own BoxVisuals are
// switched off while the dressing is on. Everything of one kind goes out in one draw.
//
// Nothing happens without a drawing renderer: headless runs read and change nothing, and
// the dressing has no per-step hook.
class SceneryDressing final : public RendererComponent {
    QM_COMPONENT(SceneryDressing)

public:
    bool decorations = true;

    void visitFields(FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void onDisable() override;
    void collectDraws(RenderContext& context) override;

    // Decorations placed along the open faces (after the first drawing frame).
    std::size_t decorationCount() const { return decor_.size(); }

private:
    struct Decor {
        float x;
        float y;
        float size;
        int cell;
        int solid;
        bool hangs;
        bool flip;
        Scenery scenery;
    };
    struct Batches {
        std::vector<Vertex> fill;
        std::vector<Vertex> top;
        std::vector<Vertex> decor;
    };

    void prepare();
    void placeDecorations();
    void release();
    // Sprites of the looks, found on the first draw.
    bool findSprites(RenderContext& context);

    bool ready_ = false;
    std::vector<Ref<BoxVisual>> replaced_;
    std::vector<Decor> decor_;
    std::vector<int> near_;
    std::array<Batches, kSceneryCount> batches_;
    std::vector<Vertex> shade_;
    std::vector<Vertex> water_;
    std::vector<Vertex> shimmer_;
    std::array<std::shared_ptr<const Sprite>, kSceneryCount> fill_{};
    std::array<std::shared_ptr<const Sprite>, kSceneryCount> top_{};
    std::array<std::shared_ptr<const Sprite>, kSceneryCount> atlas_{};
    std::shared_ptr<const Sprite> white_;
    std::shared_ptr<const Sprite> shimmerSprite_;
};

}  // namespace qm
