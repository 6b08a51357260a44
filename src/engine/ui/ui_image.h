#pragma once

#include <memory>
#include <string>

#include "engine/data/enum_info.h"
#include "engine/ui/ui_graphic.h"

namespace qm {

struct Sprite;

enum class UiImageType { Simple, Sliced, Filled };
QM_ENUM_INFO(UiImageType, {"Simple", 0}, {"Sliced", 1}, {"Filled", 2})

// A sprite of the sprite library (or plain colour without one) over the element's box.
// Sliced keeps `sliceBorder` sprite pixels of each edge unstretched (drawn at `sliceScale`
// canvas units per pixel), for frames and buttons of any size. Filled shows the left
// `fillAmount` of the sprite, for bars.
class UiImage final : public UiGraphic {
    QM_COMPONENT(UiImage)

public:
    std::string sprite;
    UiImageType type = UiImageType::Simple;
    bool preserveAspect = false;
    float sliceBorder = 0.0f;
    float sliceScale = 1.0f;
    float fillAmount = 1.0f;

    // Shows this sprite instead of the named one (pictures made at run time); null goes
    // back to `sprite`.
    void setSpriteOverride(std::shared_ptr<const Sprite> sprite) { override_ = std::move(sprite); }
    const std::shared_ptr<const Sprite>& spriteOverride() const { return override_; }

    void visitFields(FieldVisitor& v) override;
    void draw(UiDrawContext& context, const UiFrame& frame) override;

private:
    const Sprite* resolve(UiDrawContext& context);
    void drawSliced(UiDrawContext& context, const Sprite& s, const Rect& box, Color c) const;

    std::shared_ptr<const Sprite> override_;
    std::shared_ptr<const Sprite> resolved_;
    std::string resolvedName_;
};

}  // namespace qm
