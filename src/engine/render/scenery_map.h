#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/ref.h"
#include "engine/math/quat.h"
#include "engine/math/vec3.h"
#include "engine/render/scenery.h"

namespace qm {

class BoxVisual;
class GameObject;
class Transform;
class World;

// Where a scene is dressed in which setting, and the solid boxes and water volumes the
// dressing draws, read once from the scene's objects.
//
// A setting is named by an empty object "Setting: forest" ("caves", "canopy"): its parent
// is a region root (a level) whose subtree and x range (from the root's x to the next
// region root's) take that setting; a marker at the top of the scene names the setting of
// everything outside the regions. A scene without markers is not dressed.
//
// Dressed are plain boxes: an object on the solid layer ("Level") with only a BoxCollider
// and a BoxVisual drawn Stone or MossyStone, below the region root through objects that
// carry nothing but their transform (anything with behaviour of its own, a mover, a door, a
// turning world, keeps its own look), and the same on the water layer ("Water") for water.
// A box that has nothing below it reaches down to the bottom of the view (ground), one
// with nothing beside it in the whole scene reaches out to the view's side (outer walls),
// and where the setting says so a thick box with nothing above reaches up (cave roofs). A
// box that touches no other and whose underside is above the ground on both sides is a
// ledge over a pit and does not reach down.
class SceneryMap final : public EngineSystem {
public:
    struct Span {
        float a;
        float b;
    };
    struct Solid {
        Ref<Transform> transform;
        Ref<BoxVisual> visual;
        Scenery scenery = Scenery::Forest;
        // World bounds when read; `turned` boxes (not axis-aligned) keep their corners.
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool turned = false;
        Vec3 local[4];  // the collider's corners in the object's frame: bottom-left, bottom-right,
                        // top-right, top-left
        Vec3 position;
        Quat rotation;
        // Stretches of the bottom (x) that reach down, of the top that reach up; whole
        // sides that reach out.
        std::vector<Span> down;
        std::vector<Span> up;
        bool left = false;
        bool right = false;
        // Stretches of each face open to the air: x for top and bottom, y for the sides.
        std::vector<Span> openTop;
        std::vector<Span> openBottom;
        std::vector<Span> openLeft;
        std::vector<Span> openRight;
    };
    struct Water {
        Ref<Transform> transform;
        Ref<BoxVisual> visual;
        Scenery scenery = Scenery::Forest;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    struct Region {
        float x = 0;
        Scenery scenery = Scenery::Forest;
    };

    static SceneryMap& of(World& world);

    // The next `ensureBuilt` reads the scene again (a new scene's dressing asks for it).
    void invalidate() { built_ = false; }
    void ensureBuilt(World& world);
    bool built() const { return built_; }

    // Whether the scene names any setting.
    bool dressed() const { return dressed_; }
    // Regions by x, and the scene-wide setting that lies outside them.
    const std::vector<Region>& regions() const { return regions_; }
    bool hasSceneSetting() const { return hasSceneSetting_; }
    Scenery sceneSetting() const { return sceneSetting_; }
    // The setting at x: the region it lies in, else the scene's, else the first region's.
    Scenery sceneryAt(float x) const;

    const std::vector<Solid>& solids() const { return solids_; }
    const std::vector<Water>& waters() const { return waters_; }

    // Indices of the solids whose stretch of x (reaches included) may meet [x0, x1], each
    // once; `out` is cleared first.
    void solidsAcross(float x0, float x1, std::vector<int>& out) const;

    // The layers read, by name.
    static constexpr std::string_view kSolidLayer = "Level";
    static constexpr std::string_view kWaterLayer = "Water";
    static constexpr std::string_view kMarkerPrefix = "Setting:";

private:
    void scanMarkers(GameObject& object);
    void scanObjects(GameObject& object, int region, bool plainChain, int solidLayer, int waterLayer);
    void addSolid(GameObject& object, int region);
    void addWater(GameObject& object, int region);
    Scenery settingFor(int region, float x) const;
    void resolveReaches();
    void floatLedges();
    void bucketSolids();

    bool built_ = false;
    bool dressed_ = false;
    bool hasSceneSetting_ = false;
    Scenery sceneSetting_ = Scenery::Forest;
    std::vector<Region> regions_;
    std::vector<const Transform*> regionRoots_;  // only while reading
    std::vector<Scenery> regionOfRoot_;
    std::vector<Solid> solids_;
    std::vector<Water> waters_;
    // Solids by stretches of x (kBucket wide), and those that reach out sideways.
    static constexpr float kBucket = 16.0f;
    float bucketOrigin_ = 0.0f;
    std::vector<std::vector<int>> buckets_;
    std::vector<int> everywhere_;
    mutable std::vector<std::uint32_t> seen_;
    mutable std::uint32_t stamp_ = 0;
};

}  // namespace qm
