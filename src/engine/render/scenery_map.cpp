/*
 * Takes a snapshot of the scene's plain boxes and water volumes and works out how far each box
 * extends and which parts of its faces stay open. `ensureBuilt` makes two passes over the active
 * objects: `scanMarkers` collects the settings, then `scanObjects` collects boxes and gives each
 * its setting, so the markers must be complete and sorted first. `resolveReaches` then compares
 * each box with its neighbours, which it finds through the buckets that `bucketSolids` fills and
 * `solidsAcross` reads. The buckets are filled again at the end because the reaches change which
 * boxes a query has to return. The result stands until `invalidate` is called.
 */
#include "engine/render/scenery_map.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/box_collider.h"
#include "engine/render/box_visual.h"

namespace qm {

namespace {

constexpr float kTouch = 0.05f;     // faces this close count as touching
constexpr float kRoofThick = 2.0f;  // boxes at least this thick may reach up as a roof
constexpr float kOuterSlack = 0.5f; // within this of the scene's outermost face counts as outer
constexpr float kFar = 1e7f;        // a reach without end (clipped to the view when drawn)
constexpr float kLedgeLook = 40.0f; // how far a ledge looks sideways for the ground beside its pit

// Strips spaces but not tabs. The result is a view into the caller's string, which has to outlive
// it.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// `spans` minus [a, b].
void cut(std::vector<SceneryMap::Span>& spans, float a, float b) {
    std::vector<SceneryMap::Span> out;
    // The spans don't overlap, so one interval can split at most one of them in two: {0, 10} minus
    // [3, 5] becomes {0, 3} and {5, 10}. One extra slot is therefore enough.
    out.reserve(spans.size() + 1);
    for (const SceneryMap::Span& s : spans) {
        if (b <= s.a || a >= s.b) {
            out.push_back(s);
            continue;
        }
        if (a > s.a) out.push_back({s.a, a});
        if (b < s.b) out.push_back({b, s.b});
    }
    // Slivers are not worth a quad or a decoration.
    out.erase(std::remove_if(out.begin(), out.end(), [](const SceneryMap::Span& s) { return s.b - s.a < 0.02f; }),
              out.end());
    spans = std::move(out);
}

// The tolerance makes a span that ends right at a box's corner count there, so a side asked about
// at its own x sees the reach beside it.
bool reachesAt(const std::vector<SceneryMap::Span>& spans, float x) {
    for (const SceneryMap::Span& s : spans)
        if (x >= s.a - kTouch && x <= s.b + kTouch) return true;
    return false;
}

// Exactly a transform, a non-trigger box collider and a stone box visual.
BoxVisual* plainSolidVisual(GameObject& object) {
    BoxVisual* visual = nullptr;
    bool box = false;
    for (const auto& c : object.components()) {
        if (GameObject::as<Transform>(c.get())) continue;
        if (auto* b = GameObject::as<BoxCollider>(c.get())) {
            // A trigger or a second collider disqualifies the object, since a `Solid` holds the
            // corners of a single box.
            if (b->isTrigger || box) return nullptr;
            box = true;
        } else if (auto* v = GameObject::as<BoxVisual>(c.get())) {
            // The visual must take its shape from the collider, because the corners stored in the
            // `Solid` are the collider's.
            if (visual || !v->useCollider) return nullptr;
            visual = v;
        } else {
            return nullptr;
        }
    }
    if (!box || !visual) return nullptr;
    return visual->style == BoxStyle::Stone || visual->style == BoxStyle::MossyStone ? visual : nullptr;
}

// A trigger box and at most a box visual; `isWater` false for anything else.
BoxVisual* plainWaterVisual(GameObject& object, bool& isWater) {
    // The visual may be missing from valid water, so a null return alone doesn't mean rejection;
    // callers have to look at `isWater`.
    BoxVisual* visual = nullptr;
    bool box = false;
    isWater = false;
    for (const auto& c : object.components()) {
        if (GameObject::as<Transform>(c.get())) continue;
        if (auto* b = GameObject::as<BoxCollider>(c.get())) {
            if (!b->isTrigger || box) return nullptr;
            box = true;
        } else if (auto* v = GameObject::as<BoxVisual>(c.get())) {
            if (visual) return nullptr;
            visual = v;
        } else {
            return nullptr;
        }
    }
    isWater = box;
    return visual;
}

// A box collider's corners in its object's frame and in the world, bottom-left,
// bottom-right, top-right, top-left.
void boxCorners(const GameObject& object, Vec3 (&local)[4], Vec3 (&world)[4]) {
    // The collider is used without a check, so callers first let `plainSolidVisual` or
    // `plainWaterVisual` confirm that there is one.
    const auto* box = object.getComponent<BoxCollider>();
    const Transform& t = object.transform();
    const Vec3 c = box->center(), h = box->size() * 0.5f;
    local[0] = {c.x - h.x, c.y - h.y, c.z};
    local[1] = {c.x + h.x, c.y - h.y, c.z};
    local[2] = {c.x + h.x, c.y + h.y, c.z};
    local[3] = {c.x - h.x, c.y + h.y, c.z};
    for (int i = 0; i < 4; ++i) {
        world[i] = t.transformPoint(local[i]);
        // Bounds are compared in x and y alone, so depth is dropped. The order of the corners
        // holds in the object's frame; after a rotation world[0] need not be the lowest left,
        // which is why callers take the minimum and maximum.
        world[i].z = 0.0f;
    }
}

}  // namespace

// Finds the world's map or adds an unbuilt one; nothing is read from the scene until
// `ensureBuilt`.
SceneryMap& SceneryMap::of(World& world) {
    if (auto* m = world.system<SceneryMap>()) return *m;
    return world.addSystem(std::make_unique<SceneryMap>());
}

void SceneryMap::ensureBuilt(World& world) {
    if (built_) return;
    built_ = true;
    dressed_ = false;
    hasSceneSetting_ = false;
    regions_.clear();
    regionRoots_.clear();
    regionOfRoot_.clear();
    solids_.clear();
    waters_.clear();
    buckets_.clear();
    everywhere_.clear();
    std::vector<std::pair<const Transform*, Region>> found;
    for (GameObject* root : world.rootObjects())
        if (root->activeInHierarchy()) scanMarkers(*root);
    // scanMarkers left the regions in regions_ and their roots in regionRoots_, in scene order
    for (std::size_t i = 0; i < regions_.size(); ++i) found.emplace_back(regionRoots_[i], regions_[i]);
    // Sorting by x is what lets `sceneryAt` take the last region that starts at or before a point.
    // The sort is stable, so of two regions with the same x the later in scene order wins there.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.second.x < b.second.x; });
    regions_.clear();
    regionRoots_.clear();
    // The root, its region and its setting go to the same index in three vectors; `scanObjects`
    // finds the index in `regionRoots_` and `settingFor` uses it in `regionOfRoot_`.
    for (const auto& [root, region] : found) {
        regionRoots_.push_back(root);
        regions_.push_back(region);
        regionOfRoot_.push_back(region.scenery);
    }
    dressed_ = hasSceneSetting_ || !regions_.empty();
    if (dressed_) {
        const int solidLayer = world.project().layerFromName(kSolidLayer);
        const int waterLayer = world.project().layerFromName(kWaterLayer);
        // Region -1 stands for an object that is under no region root.
        for (GameObject* root : world.rootObjects())
            if (root->activeInHierarchy()) scanObjects(*root, -1, true, solidLayer, waterLayer);
        resolveReaches();
        bucketSolids();
    }
    // These are bare pointers into the scene and are needed just for the scan, so none are kept
    // that could outlive their objects.
    regionRoots_.clear();
}

void SceneryMap::scanMarkers(GameObject& object) {
    const std::string& name = object.name();
    if (name.compare(0, kMarkerPrefix.size(), kMarkerPrefix) == 0) {
        const std::string_view word = trimmed(std::string_view(name).substr(kMarkerPrefix.size()));
        // An unknown word leaves the settings untouched and is reported with the object's path.
        if (auto scenery = sceneryFromName(word)) {
            const Transform* parent = object.transform().parent();
            if (!parent) {
                // The first marker at the top of the scene wins; later ones change nothing. The
                // same goes for several markers under one parent, where the search for the parent
                // in `regionRoots_` skips the repeats.
                if (!hasSceneSetting_) sceneSetting_ = *scenery;
                hasSceneSetting_ = true;
            } else if (std::find(regionRoots_.begin(), regionRoots_.end(), parent) == regionRoots_.end()) {
                regionRoots_.push_back(parent);
                regions_.push_back({parent->position().x, *scenery});
            }
        } else {
            Log::warning(object.path() + ": unknown setting '" + std::string(word) + "' (forest, caves or canopy)");
        }
    }
    for (Transform* child : object.transform().children()) {
        GameObject& go = gameObjectOf(*child);
        if (go.activeInHierarchy()) scanMarkers(go);
    }
}

void SceneryMap::scanObjects(GameObject& object, int region, bool plainChain, int solidLayer, int waterLayer) {
    const auto root = std::find(regionRoots_.begin(), regionRoots_.end(), &object.transform());
    // A region root starts a new plain chain even below an object that broke the outer one, and is
    // itself never taken as a box.
    if (root != regionRoots_.end()) {
        region = static_cast<int>(root - regionRoots_.begin());
        plainChain = true;
    } else if (plainChain) {
        if (object.layer() == solidLayer) addSolid(object, region);
        else if (object.layer() == waterLayer) addWater(object, region);
    }
    // A component count of one means the object has nothing but its transform. A dressed box has
    // more, so objects below it are not collected unless a region root comes in between.
    const bool childrenPlain = root != regionRoots_.end() || (plainChain && object.components().size() == 1);
    for (Transform* child : object.transform().children()) {
        GameObject& go = gameObjectOf(*child);
        if (go.activeInHierarchy()) scanObjects(go, region, childrenPlain, solidLayer, waterLayer);
    }
}

Scenery SceneryMap::settingFor(int region, float x) const {
    // Belonging to a region's subtree outranks position: a box under a region root keeps that
    // setting even where its centre lies past the next root's x.
    if (region >= 0) return regionOfRoot_[static_cast<std::size_t>(region)];
    if (hasSceneSetting_) return sceneSetting_;
    return sceneryAt(x);
}

// With regions at 0 and 100, x = 50 gives the first and x = 100 the second. x = -5 lies before
// both and gets the scene's setting, or the first region's when the scene names none.
Scenery SceneryMap::sceneryAt(float x) const {
    const Region* in = nullptr;
    for (const Region& r : regions_)
        if (r.x <= x) in = &r;
    if (in) return in->scenery;
    if (hasSceneSetting_ || regions_.empty()) return sceneSetting_;
    return regions_.front().scenery;
}

void SceneryMap::addSolid(GameObject& object, int region) {
    BoxVisual* visual = plainSolidVisual(object);
    if (!visual) return;
    Solid s;
    s.transform = Ref<Transform>(&object.transform());
    s.visual = Ref<BoxVisual>(visual);
    Vec3 corners[4];
    boxCorners(object, s.local, corners);
    s.x0 = s.x1 = corners[0].x;
    s.y0 = s.y1 = corners[0].y;
    for (const Vec3& c : corners) {
        s.x0 = std::min(s.x0, c.x);
        s.x1 = std::max(s.x1, c.x);
        s.y0 = std::min(s.y0, c.y);
        s.y1 = std::max(s.y1, c.y);
    }
    // Boxes with almost no width or height are dropped, which spares the later steps empty faces.
    if (s.x1 - s.x0 < 1e-3f || s.y1 - s.y0 < 1e-3f) return;
    const Vec3 right = object.transform().right(), forward = object.transform().forward();
    // Quarter turns about z still count as axis-aligned, since `right` then lies along x or y. The
    // limit 0.9999 is the cosine of about 0.8 degrees, so smaller tilts pass as straight.
    s.turned = std::fabs(forward.z) < 0.9999f || (std::fabs(right.x) < 0.9999f && std::fabs(right.y) < 0.9999f);
    s.position = object.transform().position();
    s.rotation = object.transform().rotation();
    s.scenery = settingFor(region, (s.x0 + s.x1) * 0.5f);
    solids_.push_back(std::move(s));
}

void SceneryMap::addWater(GameObject& object, int region) {
    bool isWater = false;
    BoxVisual* visual = plainWaterVisual(object, isWater);
    if (!isWater) return;
    Vec3 local[4], corners[4];
    boxCorners(object, local, corners);
    Water w;
    w.transform = Ref<Transform>(&object.transform());
    w.visual = Ref<BoxVisual>(visual);
    w.x0 = std::min({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    w.x1 = std::max({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    w.y0 = std::min({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    w.y1 = std::max({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    w.scenery = settingFor(region, (w.x0 + w.x1) * 0.5f);
    if (w.x1 - w.x0 > 1e-3f && w.y1 - w.y0 > 1e-3f) waters_.push_back(w);
}

void SceneryMap::resolveReaches() {
    // Neighbours are looked up by stretches of x on the boxes as read.
    bucketSolids();
    float minX = std::numeric_limits<float>::infinity(), maxX = -minX;
    // Turned boxes count towards the scene's outer edges although they get no reaches themselves.
    for (const Solid& s : solids_) {
        minX = std::min(minX, s.x0);
        maxX = std::max(maxX, s.x1);
    }
    std::vector<int> near;
    for (Solid& a : solids_) {
        if (a.turned) continue;
        const SceneryLook& look = sceneryLook(a.scenery);
        const float thick = a.y1 - a.y0;
        // Each reach starts as the full width and is then cut by what lies in its way. A box from
        // 0 to 10 with another from 4 to 6 beneath it keeps {0, 4} and {6, 10}.
        if (thick >= look.floatBelow) a.down = {{a.x0, a.x1}};
        if (look.ceilingsReachUp && thick >= kRoofThick) a.up = {{a.x0, a.x1}};
        // Anything below (above) in the box's stretch of x stops the reach there.
        solidsAcross(a.x0, a.x1, near);
        for (int j : near) {
            const Solid& b = solids_[static_cast<std::size_t>(j)];
            // Boxes that merely meet at a vertical edge don't block each other; without the
            // tolerance, neighbours in a row could cut slivers from each other's reach.
            if (&b == &a || b.x1 <= a.x0 + kTouch || b.x0 >= a.x1 - kTouch) continue;
            // The distance doesn't matter: a box far below stops the reach just as one right
            // underneath does.
            if (b.y1 <= a.y0 + kTouch) cut(a.down, b.x0, b.x1);
            if (b.y0 >= a.y1 - kTouch) cut(a.up, b.x0, b.x1);
        }
        a.left = a.x0 <= minX + kOuterSlack;
        a.right = a.x1 >= maxX - kOuterSlack;
    }
    // Has to come before the open faces are worked out, because they depend on the final `down`
    // spans.
    floatLedges();
    // Faces open to the air: not against another box, nor against another's reach.
    for (Solid& a : solids_) {
        if (a.turned) continue;
        // A box that reaches out sideways carries its top and underside out with it; one that
        // reaches down or up carries its sides along.
        const float outL = a.left ? -kFar : a.x0, outR = a.right ? kFar : a.x1;
        a.openTop = {{outL, outR}};
        a.openBottom = {{outL, outR}};
        a.openLeft.clear();
        a.openRight.clear();
        // A side that reaches out has no face to show, so its list stays empty.
        if (!a.left)
            a.openLeft = {{reachesAt(a.down, a.x0) ? -kFar : a.y0, reachesAt(a.up, a.x0) ? kFar : a.y1}};
        if (!a.right)
            a.openRight = {{reachesAt(a.down, a.x1) ? -kFar : a.y0, reachesAt(a.up, a.x1) ? kFar : a.y1}};
        // Where the box continues downwards or upwards there is no edge, so that stretch of the
        // underside or top is not open.
        for (const Span& d : a.down) cut(a.openBottom, d.a, d.b);
        for (const Span& u : a.up) cut(a.openTop, u.a, u.b);
        // The buckets still hold the bounds as read. The extra unit on both sides brings in
        // neighbours that touch a side without overlapping in x.
        solidsAcross(a.x0 - 1.0f, a.x1 + 1.0f, near);
        for (int j : near) {
            const Solid& b = solids_[static_cast<std::size_t>(j)];
            if (&b == &a) continue;
            const bool overlapsX = b.x0 < a.x1 - kTouch && b.x1 > a.x0 + kTouch;
            // The neighbour has to start at or below this top and rise past it; one that hovers
            // higher leaves the face open.
            if (overlapsX && b.y0 <= a.y1 + kTouch && b.y1 > a.y1 + kTouch) cut(a.openTop, b.x0, b.x1);
            if (overlapsX && b.y1 >= a.y0 - kTouch && b.y0 < a.y0 - kTouch) cut(a.openBottom, b.x0, b.x1);
            if (b.turned) continue;
            // A neighbour against a side covers it over its height, and over its reaches.
            const bool againstLeft = b.x1 >= a.x0 - kTouch && b.x0 < a.x0 - kTouch;
            const bool againstRight = b.x0 <= a.x1 + kTouch && b.x1 > a.x1 + kTouch;
            // No test for height is needed, since `cut` ignores an interval outside the side. A
            // side from 0 to 4 with a neighbour from 1 to 2 stays open over {0, 1} and {2, 4}.
            if (againstLeft) {
                const float lo = reachesAt(b.down, a.x0) ? -kFar : b.y0;
                const float hi = reachesAt(b.up, a.x0) ? kFar : b.y1;
                cut(a.openLeft, lo, hi);
            }
            if (againstRight) {
                const float lo = reachesAt(b.down, a.x1) ? -kFar : b.y0;
                const float hi = reachesAt(b.up, a.x1) ? kFar : b.y1;
                cut(a.openRight, lo, hi);
            }
        }
    }
}

void SceneryMap::floatLedges() {
    // A box standing alone, its underside above the ground on both sides, is a ledge over a
    // pit: reaching down it would fill the pit and hide the danger.
    std::vector<char> floats(solids_.size(), 0);
    std::vector<int> near;
    for (std::size_t i = 0; i < solids_.size(); ++i) {
        const Solid& a = solids_[i];
        if (a.turned || a.down.empty() || a.left || a.right) continue;
        solidsAcross(a.x0 - kLedgeLook, a.x1 + kLedgeLook, near);
        const Solid* left = nullptr;
        const Solid* right = nullptr;
        bool alone = true;
        for (int j : near) {
            const Solid& b = solids_[static_cast<std::size_t>(j)];
            if (&b == &a || b.turned) continue;
            const bool meetsX = b.x0 <= a.x1 + kTouch && b.x1 >= a.x0 - kTouch;
            const bool meetsY = b.y0 <= a.y1 + kTouch && b.y1 >= a.y0 - kTouch;
            if (meetsX && meetsY) {
                alone = false;
                break;
            }
            // Ground here means a box that reaches down itself; of those, the nearest on each side
            // is kept.
            if (b.down.empty()) continue;
            if (b.x1 <= a.x0 && (!left || b.x1 > left->x1)) left = &b;
            if (b.x0 >= a.x1 && (!right || b.x0 < right->x0)) right = &b;
        }
        // With its underside at 5, a box between grounds whose tops are at 2 and 3 floats. With
        // tops at 2 and 6, or with ground on one side alone, it keeps its reach.
        if (alone && left && right && a.y0 > left->y1 + kTouch && a.y0 > right->y1 + kTouch) floats[i] = 1;
    }
    for (std::size_t i = 0; i < solids_.size(); ++i)
        if (floats[i]) solids_[i].down.clear();
}

void SceneryMap::bucketSolids() {
    buckets_.clear();
    everywhere_.clear();
    if (solids_.empty()) return;
    float lo = std::numeric_limits<float>::infinity(), hi = -lo;
    for (const Solid& s : solids_) {
        lo = std::min(lo, s.x0);
        hi = std::max(hi, s.x1);
    }
    bucketOrigin_ = lo;
    // Bounds from -10 to 50 give 60 / 16 + 1 = 4.75, so 4 buckets. The added 1 guarantees at least
    // one, and the cap limits the memory when boxes lie extremely far apart.
    const auto count = static_cast<std::size_t>(std::min((hi - lo) / kBucket + 1.0f, 200000.0f));
    buckets_.resize(count);
    for (std::size_t i = 0; i < solids_.size(); ++i) {
        const Solid& s = solids_[i];
        // A box that reaches out sideways can matter at any x, so it is kept apart and returned by
        // every query.
        if (s.left || s.right) {
            everywhere_.push_back(static_cast<int>(i));
            continue;
        }
        const auto a = static_cast<std::size_t>(std::max(0.0f, (s.x0 - lo) / kBucket));
        const auto b = std::min(count - 1, static_cast<std::size_t>(std::max(0.0f, (s.x1 - lo) / kBucket)));
        for (std::size_t k = a; k <= b; ++k) buckets_[k].push_back(static_cast<int>(i));
    }
    // One mark per solid. Zero means not yet seen, as `solidsAcross` never uses 0 as a stamp.
    seen_.assign(solids_.size(), 0);
}

void SceneryMap::solidsAcross(float x0, float x1, std::vector<int>& out) const {
    out.clear();
    if (solids_.empty()) return;
    // A new stamp outdates the old marks at once, without clearing them. When the counter wraps to
    // 0 they are cleared, or old marks could match again. The marks change although the method is
    // const, so calls on one map must not run at the same time.
    if (++stamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0);
        stamp_ = 1;
    }
    for (int i : everywhere_) {
        seen_[static_cast<std::size_t>(i)] = stamp_;
        out.push_back(i);
    }
    if (buckets_.empty() || x1 < bucketOrigin_) return;
    const float last = static_cast<float>(buckets_.size() - 1);
    // Clamping means a query beyond the last bucket still returns that bucket's boxes. The results
    // are candidates, and callers compare the bounds themselves.
    const auto a = static_cast<std::size_t>(std::clamp((x0 - bucketOrigin_) / kBucket, 0.0f, last));
    const auto b = static_cast<std::size_t>(std::clamp((x1 - bucketOrigin_) / kBucket, 0.0f, last));
    for (std::size_t k = a; k <= b; ++k)
        for (int i : buckets_[k]) {
            // A box wider than a bucket is listed in several; the mark lets it through once.
            if (seen_[static_cast<std::size_t>(i)] == stamp_) continue;
            seen_[static_cast<std::size_t>(i)] = stamp_;
            out.push_back(i);
        }
}

}  // namespace qm
