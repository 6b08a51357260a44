/*
 * Draws one camera's view of a world per frame and hands every draw to the backend. The world pass
 * and the screen-space pass share one path: collect items from the registry, sort them, paint
 * textures not yet painted, then submit. Debug lines go between the two passes and joysticks come
 * last, both straight to the backend. The active view projection decides whether coordinates are
 * world units or pixels, so the order of the steps in a frame matters. Captures wait in a queue
 * until the frame ends.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <limits>

#include "engine/core/active_list.h"
#include "engine/core/world.h"
#include "engine/input/on_screen_joystick.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/render/debug_draw.h"
#include "engine/render/font_atlas.h"
#include "engine/render/image_pass_chain.h"
#include "engine/render/parallel_for.h"
#include "engine/render/png_writer.h"
#include "engine/render/quad_builder.h"
#include "engine/render/quality_settings.h"
#include "engine/render/recording_render_backend.h"
#include "engine/render/render_context.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer_component.h"
#include "engine/render/renderer_registry.h"
#include "engine/render/shape_patterns.h"

namespace qm {

namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
}  // namespace

// The backend member is declared before the shader library, so it already exists when the library
// takes a reference to it, and it is destroyed after the library. Keep that order in the class.
Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)), shaders_(*backend_) {}

// Defined here because the header only forward-declares the font and render texture types, and
// destroying a unique_ptr needs the complete type.
Renderer::~Renderer() = default;

Renderer& Renderer::of(World& world) {
    if (auto* r = world.system<Renderer>()) return *r;
    // With its draw flag off, this renderer returns from render at once, so it never turns on
    // culling in the registry, and frameEnd skips captures.
    auto standIn = std::make_unique<Renderer>(std::make_unique<RecordingRenderBackend>(false));
    standIn->draws_ = false;
    return world.addSystem(std::move(standIn));
}

void Renderer::attached(World& world) { world_ = &world; }

// Needs attached to have run first, since it dereferences the stored world.
SpriteLibrary& Renderer::sprites() { return SpriteLibrary::of(*world_); }

const std::shared_ptr<Texture>& Renderer::shapeSurfaces() {
    if (!shapeSurfaces_) shapeSurfaces_ = ShapePatterns::makeSurfaces();
    return shapeSurfaces_;
}

const std::shared_ptr<Texture>& Renderer::shapeMossEdge() {
    if (!shapeMossEdge_) shapeMossEdge_ = ShapePatterns::makeMossEdge();
    return shapeMossEdge_;
}

// The filter is part of the key, so a change of texture filter leads to a new bake and leaves the
// older one in place. Map nodes do not move on insertion, so references handed out earlier stay
// valid as more glows are added. The sprite and its texture must not be null.
const SpriteGlowBake& Renderer::spriteGlow(const std::shared_ptr<const Sprite>& sprite, float size, int taps) {
    const GlowKey key{sprite.get(), size, taps, sprite->texture->filter()};
    auto it = glows_.find(key);
    if (it == glows_.end()) it = glows_.emplace(key, SpriteGlowBake(sprite, size, taps)).first;
    return it->second;
}

FontAtlas* Renderer::font() {
    if (!fontTried_) {
        // Set before the attempt, so a failed open is remembered as null and not repeated on each
        // call.
        fontTried_ = true;
        font_ = FontAtlas::openDefault();
    }
    return font_.get();
}

void Renderer::setScreenSize(int width, int height) {
    // Sizes below 1 become 1, which keeps the division by the height in drawDebugLines valid and
    // matches the clamp in RenderTexture.
    screenWidth_ = width > 0 ? width : 1;
    screenHeight_ = height > 0 ? height : 1;
}

void Renderer::requestCapture(std::string path, std::function<void(bool, const std::string&)> done) {
    captures_.push_back({std::move(path), std::move(done)});
}

bool Renderer::captureNow(const std::string& path, std::string& error) {
    std::vector<std::uint8_t> rgba;
    if (!backend_->readScreen(screenWidth_, screenHeight_, rgba)) {
        error = "cannot read the screen";
        return false;
    }
    return PngWriter::write(path, screenWidth_, screenHeight_, rgba, error);
}

Camera* Renderer::pickCamera(World& world) const {
    // The main camera wins. Otherwise the lowest depth is taken, and the strict comparison keeps
    // the earlier camera on a tie: depths 2, 0, 0 pick the second. With no camera the result is
    // null.
    if (Camera* main = Camera::main(world)) return main;
    Camera* best = nullptr;
    for (Camera* cam : ActiveList<Camera>::of(world).sorted())
        if (!best || cam->depth < best->depth) best = cam;
    return best;
}

void Renderer::ensureTargets() {
    // Both targets are made together at one size, so checking the first is enough to know whether
    // either must be replaced.
    if (!cameraTarget_ || cameraTarget_->width() != screenWidth_ || cameraTarget_->height() != screenHeight_) {
        cameraTarget_ = std::make_unique<RenderTexture>(screenWidth_, screenHeight_, 0, "camera");
        spareTarget_ = std::make_unique<RenderTexture>(screenWidth_, screenHeight_, 0, "camera-spare");
    }
}

// The world-space box around the camera's view volume, a little larger: what may show.
Aabb Renderer::viewBounds(const Camera& camera) {
    const Transform& t = camera.transform();
    const Vec3 p = t.position(), right = t.right() * camera.halfWidth(), up = t.up() * camera.orthographicSize;
    const Vec3 forward = t.forward();
    // Starts inside out, so the first corner sets both ends of the box.
    Vec3 lo{kInf, kInf, kInf}, hi{-kInf, -kInf, -kInf};
    for (float depth : {camera.nearClipPlane, camera.farClipPlane})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f}) {
                // One of eight corners: near or far, left or right, bottom or top. An unrotated
                // camera at x = y = 0 with half width 14 and size 8 spans x -14 to 14 and y -8 to
                // 8, which the padding widens to -15 to 15 and -9 to 9. A rolled camera gets a
                // larger box, as it stays aligned to the world axes.
                const Vec3 c = p + forward * depth + right * sx + up * sy;
                lo = Vec3::min(lo, c);
                hi = Vec3::max(hi, c);
            }
    const Vec3 pad{1.0f, 1.0f, 1.0f};
    return {lo - pad, hi + pad};
}

void Renderer::drawScene(World& world, Camera& camera, bool screenSpace) {
    DrawList& list = screenSpace ? screenList_ : list_;
    list.clear();
    const Transform& ct = camera.transform();
    RenderContext context{world,
                          *this,
                          camera,
                          list,
                          QualitySettings::of(world),
                          ct.position(),
                          ct.forward(),
                          ct.right(),
                          ct.up(),
                          world.time().time()};
    // Screen-space renderers say nothing of world bounds: a box that meets nothing leaves
    // just them.
    const Aabb nowhere(Vec3{NAN, NAN, NAN}, Vec3{NAN, NAN, NAN});
    // The test inside is still needed, because renderers without bounds turn up in both passes.
    // Once culling is on, a screen-space renderer must not report world bounds: it would be found
    // only by the world pass, which drops it here.
    RendererRegistry::of(world).forEachIn(screenSpace ? nowhere : viewBounds(camera), [&](RendererComponent& r) {
        if (r.screenSpace() == screenSpace) r.collectDraws(context);
    });
    list.sort();
    paintPending(list);
    for (DrawItem& item : list.items()) {
        // Set after sorting, so the pointer refers to the values where the item finally sits in
        // the list.
        item.call.properties = &item.values;
        backend_->draw(item.call);
    }
    // Adds up over both passes; render resets it. Debug lines and joysticks bypass the list and
    // are not counted.
    drawItems_ += static_cast<int>(list.items().size());
}

// Generated art paints on first use; painting what a frame needs side by side spares the
// first frames the wait for each image in turn. Images a draw reads besides its main
// texture (a glow) may read a main texture as they paint, so they go second.
void Renderer::paintPending(DrawList& list) {
    pendingPaints_.clear();
    auto want = [&](const Texture* t) {
        // Each texture may be queued only once, since the queue is painted in parallel and a
        // duplicate would have two tasks painting the same image.
        if (t && !t->painted() && std::find(pendingPaints_.begin(), pendingPaints_.end(), t) == pendingPaints_.end())
            pendingPaints_.push_back(t);
    };
    auto paintAll = [&] {
        // The clear below and the second round both rely on all of this work being finished when
        // the call returns.
        forEachInParallel(static_cast<int>(pendingPaints_.size()), [&](int i) { pendingPaints_[i]->paint(); });
        pendingPaints_.clear();
    };
    for (const DrawItem& item : list.items()) want(item.call.texture);
    paintAll();
    for (const DrawItem& item : list.items())
        for (const auto& [name, texture] : item.values.textures()) want(texture.get());
    paintAll();
}

void Renderer::drawDebugLines(World& world, Camera& camera) {
    DebugDraw* debug = world.system<DebugDraw>();
    if (!debug || !debug->visible()) return;
    // Runs before the lines are read, so whatever the sources add shows in this same frame.
    debug->runSources();
    DrawCall call;
    call.shader = shaders_.find("unlit").get();
    call.blend = BlendMode::Alpha;
    MaterialPropertyBlock values;
    values.setColor("_Color", Color::white());
    call.properties = &values;
    // World units for 1.5 pixels, applied to each side of a line, so lines are 3 pixels wide at
    // any zoom. With size 8 and height 720 it is 16 / 720 * 1.5, about 0.033 units.
    float px = camera.orthographicSize * 2.0f / static_cast<float>(screenHeight_) * 1.5f;
    for (const auto& line : debug->lines()) {
        Vec3 d = line.b - line.a;
        // Perpendicular to both the line and the view direction, so the strip faces the camera.
        Vec3 side = Vec3::cross(d, camera.transform().forward()).normalized() * px;
        auto v = [&](Vec3 p) { return Vertex{p.x, p.y, p.z, 0.5f, 0.5f, line.color.r, line.color.g, line.color.b, line.color.a}; };
        Vertex a0 = v(line.a - side), a1 = v(line.a + side), b0 = v(line.b - side), b1 = v(line.b + side);
        // Two triangles per line, all gathered into one draw call.
        call.vertices.insert(call.vertices.end(), {a0, a1, b1, a0, b1, b0});
    }
    if (!call.vertices.empty()) backend_->draw(call);
}

void Renderer::render(World& world) {
    if (!draws_) return;
    RendererRegistry::of(world).enableCulling();
    QualitySettings& quality = QualitySettings::of(world);
    // The seen generation starts at -1, so a generation of 0 or more applies the filter on the
    // first frame; after that only a change does.
    if (quality.generation() != qualitySeen_) {
        qualitySeen_ = quality.generation();
        sprites().setFilter(quality.textureFilter());
    }
    backend_->beginFrame();
    backend_->setTime(world.time().time());
    drawItems_ = 0;
    Camera* camera = pickCamera(world);
    if (!camera) {
        // Without a camera the screen is cleared to black and the frame stops here, so
        // screen-space renderers and joysticks are not drawn either.
        backend_->setTarget(nullptr, screenWidth_, screenHeight_);
        backend_->clear(Color::black());
        return;
    }
    camera->setPixelSize(screenWidth_, screenHeight_);
    // An off-screen target only when an image pass will read it; else straight to the screen.
    bool offscreen = backend_->supportsRenderTargets() && ImagePassChain::anyPass(camera->gameObject());
    if (offscreen) ensureTargets();
    backend_->setTarget(offscreen ? cameraTarget_.get() : nullptr, screenWidth_, screenHeight_);
    backend_->clear(camera->backgroundColor);
    backend_->setViewProjection(camera->viewProjection());
    drawScene(world, *camera, false);
    if (offscreen) {
        // The chain returns the target that holds the final image, so blit that one and do not
        // assume it is the camera target.
        RenderTexture& result = ImagePassChain::run(camera->gameObject(), *cameraTarget_, *spareTarget_);
        backend_->setTarget(nullptr, screenWidth_, screenHeight_);
        backend_->blit(result, nullptr, nullptr, screenWidth_, screenHeight_);
    }
    // Set again because the image passes and the blit may have run since the scene was drawn.
    backend_->setViewProjection(camera->viewProjection());
    drawDebugLines(world, *camera);
    // Screen space: pixels from the top left.
    Mat4 pixels = Mat4::orthographic(screenWidth_ * 0.5f, screenHeight_ * 0.5f, -1.0f, 1.0f) *
                  Mat4::trs({-screenWidth_ * 0.5f, screenHeight_ * 0.5f, 0.0f}, Quat::identity(), {1.0f, -1.0f, 1.0f});
    // At 1280 by 720, pixel (0, 0) moves to (-640, 360), the top left corner, and (1280, 720) to
    // (640, -360), the bottom right. The negative y scale makes y grow downwards. Everything drawn
    // from here on is in pixels.
    backend_->setViewProjection(pixels);
    drawScene(world, *camera, true);
    drawJoysticks(world);
}

// Expects the pixel projection that render has just set, as the joystick centre and radius are
// used unscaled.
void Renderer::drawJoysticks(World& world) {
    auto ring = sprites().find("JoystickRing");
    auto knob = sprites().find("JoystickKnob");
    for (OnScreenJoystick* j : ActiveList<OnScreenJoystick>::of(world).sorted()) {
        JoystickView v = j->view();
        if (!v.visible || v.radius <= 0.0f) continue;
        Color c = v.color;
        // An idle stick keeps 70% of its opacity: alpha 0.8 becomes 0.56.
        c.a *= v.engaged ? 1.0f : 0.7f;
        auto quad = [&](const std::shared_ptr<const Sprite>& s, Vec2 at, float halfSize) {
            DrawCall call;
            call.shader = shaders_.find("unlit").get();
            call.texture = s->texture.get();
            MaterialPropertyBlock values;
            values.setColor("_Color", Color::white());
            call.properties = &values;
            QuadBuilder::add(call.vertices, {at.x, at.y, 0.0f}, Quat::identity(), Vec3::one(), -halfSize, -halfSize,
                             halfSize, halfSize, s->uv(), c);
            backend_->draw(call);
        };
        quad(ring, v.centre, v.radius);
        // Drawn after the ring so that it lies on top; a ring of radius 100 gets a knob of radius
        // 45.
        quad(knob, v.knob, v.radius * 0.45f);
    }
}

void Renderer::frameEnd(World& world) {
    if (DebugDraw* debug = world.system<DebugDraw>()) debug->expire(world.time().realtimeSinceStartup());
    if (!draws_ || captures_.empty()) return;
    // The queue is emptied before any callback runs, so a callback may request another capture: it
    // joins the fresh queue and waits for a later frameEnd instead of disturbing this loop.
    auto pending = std::move(captures_);
    captures_.clear();
    for (auto& c : pending) {
        std::string error;
        bool ok = captureNow(c.path, error);
        if (!ok) Log::error("Screen capture failed: " + error);
        // Called on failure too, with ok false; the reason goes only to the log.
        if (c.done) c.done(ok, c.path);
    }
}

}  // namespace qm
