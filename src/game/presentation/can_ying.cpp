#include "game/presentation/can_ying.h"

#include <utility>

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/math/mathf.h"
#include "engine/render/graphics.h"
#include "engine/render/image_effects.h"
#include "engine/render/material.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_texture.h"

canYing::canYing() = default;
canYing::~canYing() = default;

void canYing::visitFields(qm::FieldVisitor& v) {
    v.field("blurAmount", blurAmount, "Share of the previous image kept each frame, 0 to 1");
    v.field("shader", shader, "Shader of the pass, by name");
}

void canYing::start() { CreateMaterial(); }

void canYing::CreateMaterial() {
    mat = std::make_unique<qm::Material>(qm::ImageEffects::findShader(world(), shader));
    mat->hideAndDontSave = true;
}

bool canYing::hasImagePass() const { return qm::QualitySettings::of(world()).afterImageAllowed(); }

void canYing::onRenderImage(qm::RenderTexture& src, qm::RenderTexture& /*dst*/) {
    // A world that had no renderer at start gets its material once it draws.
    if (!mat || !mat->shader()) CreateMaterial();
    // An accumulation from frames ago (the pass was off) would ghost an old picture: start
    // again from this frame, as when the target is made.
    const std::int64_t frame = time().frameCount();
    const bool stale = m_LastFrame < 0 || frame - m_LastFrame > 1;
    m_LastFrame = frame;
    const bool fits = accumTexture && accumTexture->width() == src.width() && accumTexture->height() == src.height();
    if (!fits) {
        accumTexture = qm::RenderTexture::create(src.width(), src.height(), 0);
        accumTexture->hideAndDontSave = true;
        m_Previous = qm::RenderTexture::create(src.width(), src.height(), 0);
        m_Previous->hideAndDontSave = true;
    }
    std::swap(accumTexture, m_Previous);
    if (!fits || stale) qm::Graphics::blit(src, *m_Previous);
    blurAmount = qm::mathf::clamp(blurAmount, 0.0f, 1.0f);
    mat->setRenderTexture("_AccumTex", m_Previous.get());
    mat->setFloat("_AccumAmt", blurAmount);
    qm::Graphics::blit(src, *accumTexture, mat.get());
}
