#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/physics/geometry/aabb.h"
#include "engine/render/draw_list.h"
#include "engine/render/procedural/sprite_library.h"
#include "engine/render/render_backend.h"
#include "engine/render/shader_library.h"
#include "engine/render/sprite_glow_bake.h"

namespace qm {

class Camera;
class FontAtlas;
class RenderTexture;
class Texture;
class World;

// Draws the world each frame: the main camera (or the first enabled one) renders every
// renderer component into an off-screen target, the camera object's image passes run on
// it, the result goes to the screen, then debug lines and screen-space text go on top.
class Renderer final : public EngineSystem {
public:
    explicit Renderer(std::unique_ptr<RenderBackend> backend);
    ~Renderer() override;

    // The world's renderer. A world without one (headless) gets a renderer on a recording
    // backend that keeps no log and draws nothing, so that code asking for shaders behaves
    // the same; nothing is drawn that nobody can see.
    static Renderer& of(World& world);

    RenderBackend& backend() { return *backend_; }
    ShaderLibrary& shaders() { return shaders_; }
    // The world's sprite library.
    SpriteLibrary& sprites();
    // The box visuals' surface textures (ShapePatterns), made on first use.
    const std::shared_ptr<Texture>& shapeSurfaces();
    const std::shared_ptr<Texture>& shapeMossEdge();
    // The baked glow of `sprite` spread `size` texels with `taps` per ring, made on first
    // use and kept for the renderer's life.
    const SpriteGlowBake& spriteGlow(const std::shared_ptr<const Sprite>& sprite, float size, int taps);
    // Whether this renderer draws each frame (false for the stand-in `of` makes).
    bool draws() const { return draws_; }

    void attached(World& world) override;
    // The text font, opened on first use; null when no font could be found.
    FontAtlas* font();

    void setScreenSize(int width, int height);
    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }

    // Saves the screen as a PNG once this frame is finished (after the GUI has drawn).
    void requestCapture(std::string path, std::function<void(bool ok, const std::string& path)> done = {});
    // Saves what the back buffer holds now.
    bool captureNow(const std::string& path, std::string& error);

    // Figures for the debug overlay.
    int drawItemsLastFrame() const { return drawItems_; }

    void render(World& world) override;
    void frameEnd(World& world) override;

private:
    struct Capture {
        std::string path;
        std::function<void(bool, const std::string&)> done;
    };
    Camera* pickCamera(World& world) const;
    static Aabb viewBounds(const Camera& camera);
    void ensureTargets();
    void drawScene(World& world, Camera& camera, bool screenSpace);
    void paintPending(DrawList& list);
    void drawDebugLines(World& world, Camera& camera);
    // The on-screen joysticks, over everything else.
    void drawJoysticks(World& world);

    std::unique_ptr<RenderBackend> backend_;
    ShaderLibrary shaders_;
    World* world_ = nullptr;
    bool draws_ = true;
    std::unique_ptr<FontAtlas> font_;
    bool fontTried_ = false;
    struct GlowKey {
        const Sprite* sprite;
        float size;
        int taps;
        FilterMode filter;
        bool operator<(const GlowKey& o) const {
            return std::tie(sprite, size, taps, filter) < std::tie(o.sprite, o.size, o.taps, o.filter);
        }
    };
    std::map<GlowKey, SpriteGlowBake> glows_;
    std::shared_ptr<Texture> shapeSurfaces_;
    std::shared_ptr<Texture> shapeMossEdge_;
    std::unique_ptr<RenderTexture> cameraTarget_;
    std::unique_ptr<RenderTexture> spareTarget_;
    DrawList list_;
    std::vector<const Texture*> pendingPaints_;
    DrawList screenList_;
    int screenWidth_ = 1280;
    int screenHeight_ = 720;
    int qualitySeen_ = -1;
    int drawItems_ = 0;
    std::vector<Capture> captures_;
};

}  // namespace qm
