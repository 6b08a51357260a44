/*
 * Holds three factors and hands them to a shader material each time the pass draws. Brightness can
 * be replaced at start by the stored option, while saturation and contrast come from the scene or
 * the setters. hasImagePass reports whether drawing would change anything, and onRenderImage does
 * the drawing.
 */
#include "game/presentation/brightness_saturation_and_contrast.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/render/graphics.h"
#include "engine/render/image_effects.h"
#include "engine/render/material.h"
#include "engine/settings/settings_store.h"

namespace {

// The stored brightness option; a scene's pass starts from it, so the option holds in
// every scene and not only where the options panel set it.
constexpr const char* kBrightnessKey = "brightness";

// Applied in the setters and again when drawing, because the public fields can also be written
// directly: a brightness of 5 set that way is drawn as 3.
float Limit(float a_Value) {
    return std::clamp(a_Value, BrightnessSaturationAndContrast::kMinFactor, BrightnessSaturationAndContrast::kMaxFactor);
}

}  // namespace

BrightnessSaturationAndContrast::BrightnessSaturationAndContrast() = default;
BrightnessSaturationAndContrast::~BrightnessSaturationAndContrast() = default;

void BrightnessSaturationAndContrast::visitFields(qm::FieldVisitor& v) {
    v.field("briSatConShader", briSatConShader, "Shader of the pass, by name");
    v.field("brightness", brightness, "Brightness factor, 0 to 3; 1 unchanged");
    v.field("saturation", saturation, "Saturation factor, 0 to 3; 1 unchanged");
    v.field("contrast", contrast, "Contrast factor, 0 to 3; 1 unchanged");
}

void BrightnessSaturationAndContrast::SetBrightness(float a_Value) { brightness = Limit(a_Value); }
void BrightnessSaturationAndContrast::SetSaturation(float a_Value) { saturation = Limit(a_Value); }
void BrightnessSaturationAndContrast::SetContrast(float a_Value) { contrast = Limit(a_Value); }

void BrightnessSaturationAndContrast::start() {
    PostEffectsBase::start();
    // Without a settings store or a saved key the scene's brightness stands.
    if (const qm::SettingsStore* store = world().settings(); store && store->hasKey(kBrightnessKey))
        SetBrightness(store->getFloat(kBrightnessKey, brightness));
}

qm::Material* BrightnessSaturationAndContrast::material() {
    return CheckShaderAndCreateMaterial(qm::ImageEffects::findShader(world(), briSatConShader), briSatConMaterial);
}

bool BrightnessSaturationAndContrast::hasImagePass() const {
    // Exact comparison works here because 1 is represented exactly and clamping leaves it
    // untouched; 1.01 in one factor is enough to bring the pass in.
    return !(brightness == 1.0f && saturation == 1.0f && contrast == 1.0f);
}

void BrightnessSaturationAndContrast::onRenderImage(qm::RenderTexture& src, qm::RenderTexture& dst) {
    qm::Material* pass = material();
    if (!pass) {
        // The frame must still reach dst when there is no material, or the picture would be lost
        // at this pass.
        qm::Graphics::blit(src, dst);
        return;
    }
    pass->setFloat("_Brightness", Limit(brightness));
    pass->setFloat("_Saturation", Limit(saturation));
    pass->setFloat("_Contrast", Limit(contrast));
    qm::Graphics::blit(src, dst, pass);
}
