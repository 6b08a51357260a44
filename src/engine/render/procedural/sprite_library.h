#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/render/sprite.h"

namespace qm {

class ArtCache;
class World;

// Every sprite the game draws, generated from code and looked up by name:
//   character clips "Idle", "Run", "Jump", "Fall", "Crouch", "CrouchIdle", "Slide",
//   "WallSlide", "WallRun", "WallClimb", "LadderClimb", "NetClimb", "LedgeHang",
//   "EdgeClimb", "Swim", "Dash", "Jetpack" (frames "<clip>_<n>"; the clip name alone is its
//   first frame); props "Checkpoint", "CheckpointLit", "Lantern", "Spring",
//   "SpringPressed", "LaserEmitter", "Curtain", "Cloud0".."Cloud2"; particles "Soft", "Fire", "Rain",
//   "Spark", "Ember", "Dust", "Smoke", "Bubble", "Mote"; backdrop "Sky", "Stars", "Moon",
//   "Mountains", "Forest"; basics "White", "Circle", "JoystickRing", "JoystickKnob";
//   effects "JetpackPack", "FuelBarFill", "FuelBarOutline", "DashArrowHead", "DashDot",
//   "LanternFlame_0".."LanternFlame_3"; mechanisms "SwitchPlate", "SpeedButton", "Fireball",
//   "Turret", "Cracks_1".."Cracks_3", "SawBlade", "Gear", "LightStone", "RuneDoor", "Pan",
//   "WindStreak".
//
// Names, sizes, pivots and clips exist from the first lookup; the pixels are painted only
// when something reads them (a backend uploading a texture) or when `paintAll` is asked
// for, so a headless run never paints.
class SpriteLibrary final : public EngineSystem {
public:
    struct Clip {
        std::string name;
        float framesPerSecond = 8.0f;
        std::vector<std::shared_ptr<const Sprite>> frames;
    };

    SpriteLibrary();
    ~SpriteLibrary() override;

    // The world's library, created on first use.
    static SpriteLibrary& of(World& world);

    // Null when unknown.
    std::shared_ptr<const Sprite> find(std::string_view name);
    const Clip* clip(std::string_view name);
    std::vector<std::string> spriteNames();
    std::vector<std::string> clipNames();
    const std::vector<std::shared_ptr<Texture>>& textures();

    // Keeps painted textures between runs (null: paint every run). Takes effect for the
    // textures laid out after it, so set it before the first lookup.
    void setCache(std::shared_ptr<const ArtCache> cache) { cache_ = std::move(cache); }

    // Filtering of every generated texture (the quality setting drives it).
    void setFilter(FilterMode filter);

    // Lays out every sprite and clip now rather than on first lookup (paints nothing).
    void build();
    bool built() const { return built_; }
    // Paints every texture that is not painted yet.
    void paintAll();
    // Adds (or replaces) a sprite of its own texture, painted when first read like the rest.
    // It is never kept in the art cache: what it paints may come from data files, which the
    // cache's stamp (the program) does not cover, so a kept copy could go stale.
    void add(const struct ArtPiece& piece);

private:
    void addPiece(const struct ArtPiece& piece, bool cached = true);
    void addCharacter();

    std::shared_ptr<const ArtCache> cache_;
    bool built_ = false;
    FilterMode filter_ = FilterMode::Bilinear;
    std::vector<std::shared_ptr<Texture>> textures_;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites_;
    std::map<std::string, Clip, std::less<>> clips_;
};

}  // namespace qm
