#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/broadphase/aabb_tree.h"
#include "engine/physics/narrowphase.h"
#include "engine/physics/query_cache.h"
#include "engine/physics/rigidbody.h"

namespace qm {

namespace {

// A direction that is already unit to float rounding is kept as given, so that an
// initial-overlap normal is exactly the negated argument; others are normalised.
Vec3 unitDirection(Vec3 v) {
    float lengthSq = Vec3::dot(v, v);
    return std::fabs(lengthSq - 1.0f) <= 4e-7f ? v : v.normalized();
}

using PairKey = std::pair<std::uint64_t, std::uint64_t>;  // collider instance ids, smaller first

enum class PairEvent { Enter, Stay, Exit };

PairKey keyOf(const Collider& a, const Collider& b) {
    std::uint64_t x = a.instanceId(), y = b.instanceId();
    return x < y ? PairKey{x, y} : PairKey{y, x};
}

}  // namespace

struct PhysicsWorld::Impl {
    struct Proxy {
        Collider* collider = nullptr;
        std::uint64_t order = 0;
        Shape shape;
        Aabb bounds;
        int layer = 0;
        Rigidbody* body = nullptr;
        ProxyId treeId = kNullProxy;
        bool live = false;
        bool dirty = false;
        // The (hierarchy version, body epoch) at which `body` was looked up; it is looked
        // up again only when either changed, not on every move.
        std::uint64_t bodyHierarchy = ~0ull;
        std::uint64_t bodyEpoch = ~0ull;
    };
    struct PairState {
        PairKey key;
        std::uint64_t a = 0, b = 0;  // collider instance ids
        bool trigger = false;
        narrowphase::Contact onA, onB;  // contacts as seen from each side
    };
    // Pairs sorted by key. Few, so sorted vectors that keep their capacity across steps
    // serve better than a tree that allocates a node per pair per step.
    using PairList = std::vector<PairState>;
    static const PairState* findPair(const PairList& list, const PairKey& key) {
        auto it = std::lower_bound(list.begin(), list.end(), key,
                                   [](const PairState& p, const PairKey& k) { return p.key < k; });
        return it != list.end() && it->key == key ? &*it : nullptr;
    }

    explicit Impl(World& w) : world(w) {}

    World& world;
    std::vector<Proxy> proxies;
    std::vector<int> freeIds;
    // Live proxies on a rigid body, in creation order of their colliders: the only ones
    // that can start a pair, so static geometry costs nothing per step.
    std::vector<int> movers;
    std::size_t liveCount = 0;
    std::uint64_t bodyEpoch = 0;  // bumped whenever a rigid body comes or goes
    std::vector<int> dirtyIds;
    std::unordered_map<const Transform*, std::vector<int>> byTransform;
    std::unordered_map<std::uint64_t, int> byCollider;  // collider instance id -> proxy
    std::vector<Rigidbody*> bodies;
    std::set<PairKey> ignored;
    PairList pairs;
    std::set<std::uint64_t> leftDuringStage;  // colliders removed while events are sent
    bool sendingEvents = false;
    AabbTree tree;

    // Buffers reused from query to query and step to step, so that a step in steady
    // state does not touch the heap. Queries never call out to components, so one set
    // serves every query.
    std::vector<int> queryIds;
    std::vector<Ref<Transform>> movedScratch;
    std::vector<Rigidbody*> bodiesScratch;
    std::vector<int> nearScratch;
    PairList found, previous;
    std::vector<Ref<Component>> receivers;
    Collision collision;
    QueryCache cache;

    static std::uint32_t layerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }
    void noteChange(const Aabb& a, const Aabb& b, std::uint32_t layers) {
        cache.noteChange(a.isValid() && b.isValid() ? Aabb::merged(a, b) : Aabb(Vec3{NAN, NAN, NAN}, Vec3{NAN, NAN, NAN}),
                         layers);
    }

    void markDirty(int id) {
        Proxy& p = proxies[id];
        if (!p.live || p.dirty) return;
        p.dirty = true;
        dirtyIds.push_back(id);
    }

    void setMover(int id, bool mover) {
        auto pos = std::lower_bound(movers.begin(), movers.end(), id,
                                    [this](int a, int b) { return proxies[a].order < proxies[b].order; });
        bool present = pos != movers.end() && *pos == id;
        if (mover && !present) movers.insert(pos, id);
        if (!mover && present) movers.erase(pos);
    }

    static bool sameShape(const Shape& a, const Shape& b) {
        if (a.index() != b.index()) return false;
        return std::visit(
            [&](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                return std::memcmp(&x, &std::get<T>(b), sizeof(T)) == 0;
            },
            a);
    }

    // Brings a proxy up to its collider. Any change a cast could see goes to the query
    // cache's log (`log` false for a proxy that is new, which its adder logs).
    void refresh(int id, bool log = true) {
        Proxy& p = proxies[id];
        const Shape oldShape = p.shape;
        const Aabb oldBounds = p.bounds;
        const int oldLayer = p.layer;
        Rigidbody* const oldBody = p.body;
        p.shape = p.collider->worldShape();
        p.bounds = boundsOf(p.shape);
        p.layer = p.collider->gameObject().layer();
        if (p.bodyHierarchy != world.hierarchyVersion() || p.bodyEpoch != bodyEpoch) {
            Rigidbody* body = p.collider->attachedRigidbody();
            if ((body != nullptr) != (p.body != nullptr)) setMover(id, body != nullptr);
            p.body = body;
            p.bodyHierarchy = world.hierarchyVersion();
            p.bodyEpoch = bodyEpoch;
        }
        p.dirty = false;
        if (log && (!sameShape(oldShape, p.shape) || !(oldBounds == p.bounds) || oldLayer != p.layer || oldBody != p.body))
            noteChange(oldBounds, p.bounds, layerBit(oldLayer) | layerBit(p.layer));
        if (p.treeId != kNullProxy && !tree.moveProxy(p.treeId, p.bounds) && !p.bounds.isValid()) {
            tree.destroyProxy(p.treeId);
            p.treeId = kNullProxy;
        }
        if (p.treeId == kNullProxy) p.treeId = tree.createProxy(p.bounds, static_cast<std::uint64_t>(id));
    }

    // Brings every proxy up to the transforms as they are now.
    void sync() {
        world.takeMovedTransforms(movedScratch);
        for (const Ref<Transform>& r : movedScratch) {
            Transform* t = r.get();
            if (!t) continue;
            auto it = byTransform.find(t);
            if (it == byTransform.end()) continue;
            for (int id : it->second) markDirty(id);
        }
        movedScratch.clear();
        for (int id : dirtyIds)
            if (proxies[id].live && proxies[id].dirty) refresh(id);
        dirtyIds.clear();
    }

    bool hitsTriggers(TriggerRule rule) const {
        if (rule == TriggerRule::UseGlobal) return world.project().queriesHitTriggers;
        return rule == TriggerRule::Collide;
    }

    bool passes(const Proxy& p, LayerMask mask, bool triggers) const {
        return p.live && mask.contains(p.layer) && (triggers || !p.collider->isTrigger);
    }

    Transform* hitTransform(const Proxy& p) const {
        return p.body ? &p.body->transform() : &p.collider->transform();
    }

    // Sorts candidate proxy ids into collider creation order and visits those that pass.
    template <class Fn>
    void visitSorted(std::vector<int>& ids, LayerMask mask, bool triggers, Fn fn) {
        std::sort(ids.begin(), ids.end(), [this](int a, int b) { return proxies[a].order < proxies[b].order; });
        for (int id : ids) {
            const Proxy& p = proxies[id];
            if (passes(p, mask, triggers)) fn(p);
        }
    }

    // Visits, in creation order, the proxies whose bounds meet `area`.
    template <class Fn>
    void forCandidates(const Aabb& area, LayerMask mask, bool triggers, Fn fn) {
        std::vector<int>& ids = queryIds;
        ids.clear();
        tree.queryOverlap(area, [&](ProxyId t) {
            int id = static_cast<int>(tree.userData(t));
            if (area.overlaps(proxies[id].bounds)) ids.push_back(id);
            return true;
        });
        visitSorted(ids, mask, triggers, fn);
    }

    // The exact capsule cast against one shape (a named type: two queries share it).
    struct CapsuleCast {
        Vec3 p1, p2;
        float radius;
        Vec3 dir;
        float maxDistance;
        bool operator()(const Shape& s, narrowphase::CastHit& h) const {
            return narrowphase::capsuleCast(s, p1, p2, radius, dir, maxDistance, h);
        }
    };

    // One cast as the query cache sees it: its kind and arguments, where it starts and
    // where it goes. `cast` is the exact test against one shape.
    template <class Cast>
    struct CastQuery {
        QueryCache::Kind kind;
        QueryCache::Key key;
        Aabb start;
        Vec3 direction;  // unit
        float maxDistance;
        Cast cast;
    };

    // Every proxy the sweep reaches, in collider creation order: the cached list when
    // nothing it could meet has changed since, else a new one from the tree.
    template <class Cast>
    QueryCache::Entry& candidates(const CastQuery<Cast>& q, LayerMask mask) {
        if (QueryCache::Entry* e = cache.find(q.kind, q.key, mask.value)) return *e;
        QueryCache::Entry& e = cache.fill(q.kind, q.key, sweptBox(q));
        std::vector<int>& ids = queryIds;
        ids.clear();
        tree.querySweep(q.start.center(), q.direction, q.maxDistance, q.start.halfExtents(), [&](ProxyId t, float max) {
            ids.push_back(static_cast<int>(tree.userData(t)));
            return max;
        });
        std::sort(ids.begin(), ids.end(), [this](int a, int b) { return proxies[a].order < proxies[b].order; });
        for (int id : ids) e.candidates.push_back({id, proxies[id].order, QueryCache::Candidate::State::Unknown, {}});
        return e;
    }

    // A box holding everything the cast sweeps through, a little larger than exact.
    template <class Cast>
    static Aabb sweptBox(const CastQuery<Cast>& q) {
        const Vec3 end = q.start.center() + q.direction * std::min(q.maxDistance, 1e30f);
        const Vec3 half = q.start.halfExtents();
        Aabb box(Vec3::min(q.start.center(), end) - half, Vec3::max(q.start.center(), end) + half);
        auto pad = [](float v) { return std::fabs(v) * 1e-5f + 1e-5f; };
        box.min -= Vec3{pad(box.min.x), pad(box.min.y), pad(box.min.z)};
        box.max += Vec3{pad(box.max.x), pad(box.max.y), pad(box.max.z)};
        return box;
    }

    // The candidate's proxy when it is still the collider that was found and passes the
    // filters, with its exact hit (worked out once per entry); null otherwise.
    template <class Cast>
    const Proxy* passingHit(QueryCache::Candidate& c, const CastQuery<Cast>& q, LayerMask mask, bool triggers,
                            const narrowphase::CastHit*& hit) {
        const Proxy& p = proxies[c.proxy];
        if (p.order != c.order || !passes(p, mask, triggers)) return nullptr;
        if (c.state == QueryCache::Candidate::State::Unknown) {
            narrowphase::CastHit h;
            c.state = q.cast(p.shape, h) ? QueryCache::Candidate::State::Hit : QueryCache::Candidate::State::Miss;
            c.hit = h;
        }
        if (c.state != QueryCache::Candidate::State::Hit) return nullptr;
        hit = &c.hit;
        return &p;
    }

    // The hits of a cast in creation order. A shape met at the start reports exactly
    // -direction.
    template <class Cast>
    void castAll(const CastQuery<Cast>& q, LayerMask mask, TriggerRule rule, std::vector<RaycastHit>& hits) {
        const bool triggers = hitsTriggers(rule);
        for (QueryCache::Candidate& c : candidates(q, mask).candidates) {
            const narrowphase::CastHit* h = nullptr;
            if (const Proxy* p = passingHit(c, q, mask, triggers, h)) hits.push_back(record(*p, *h, q.direction));
        }
    }

    // The nearest hit; among equally near ones the earliest created collider.
    template <class Cast>
    bool castClosest(const CastQuery<Cast>& q, LayerMask mask, TriggerRule rule, RaycastHit& out) {
        const bool triggers = hitsTriggers(rule);
        const Proxy* best = nullptr;
        const narrowphase::CastHit* bestHit = nullptr;
        for (QueryCache::Candidate& c : candidates(q, mask).candidates) {
            const narrowphase::CastHit* h = nullptr;
            const Proxy* p = passingHit(c, q, mask, triggers, h);
            if (p && (!best || h->distance < bestHit->distance)) {
                best = p;
                bestHit = h;
            }
        }
        if (!best) return false;
        out = record(*best, *bestHit, q.direction);
        return true;
    }

    template <class Cast>
    static CastQuery<Cast> makeQuery(QueryCache::Kind kind, QueryCache::Key key, const Aabb& start, Vec3 dir,
                                     float maxDistance, Cast cast) {
        return {kind, key, start, dir, maxDistance, cast};
    }
    static CastQuery<CapsuleCast> capsuleQuery(Vec3 p1, Vec3 p2, float radius, Vec3 direction, Vec3 dir, float maxDistance,
                                        const Aabb& start);

    // Whether the cast meets anything that `counts`.
    template <class Cast, class Counts>
    bool castAny(const CastQuery<Cast>& q, LayerMask mask, TriggerRule rule, Counts counts) {
        const bool triggers = hitsTriggers(rule);
        for (QueryCache::Candidate& c : candidates(q, mask).candidates) {
            const narrowphase::CastHit* h = nullptr;
            if (passingHit(c, q, mask, triggers, h) && counts(*h)) return true;
        }
        return false;
    }

    RaycastHit record(const Proxy& p, const narrowphase::CastHit& h, Vec3 direction) const {
        Vec3 normal = h.initialOverlap ? -direction : h.normal;
        return {h.point, normal, h.distance, p.collider, hitTransform(p)};
    }

    // Whether any collider that passes the filters overlaps `probe`; stops at the first.
    bool overlapsAny(const Shape& probe, LayerMask mask, bool triggers) {
        bool found = false;
        Aabb area = boundsOf(probe);
        tree.queryOverlap(area, [&](ProxyId t) {
            const Proxy& p = proxies[static_cast<int>(tree.userData(t))];
            if (passes(p, mask, triggers) && area.overlaps(p.bounds) && narrowphase::overlaps(p.shape, probe))
                found = true;
            return !found;
        });
        return found;
    }

    // One side of a pair, copied out of the proxy table: callbacks may add colliders
    // (which can move the table) or remove them.
    struct Side {
        Collider* collider = nullptr;
        Rigidbody* body = nullptr;
    };
    bool sideOf(std::uint64_t colliderId, Side& out) const {
        auto it = byCollider.find(colliderId);
        if (it == byCollider.end()) return false;
        out = {proxies[it->second].collider, proxies[it->second].body};
        return true;
    }
    // Both colliders still in the world, and neither left it (and came back) while this
    // stage's events were being sent.
    bool registered(const PairState& pair) const {
        return byCollider.count(pair.a) && byCollider.count(pair.b) && !leftDuringStage.count(pair.a) &&
               !leftDuringStage.count(pair.b);
    }

    void dispatch(const PairState& pair, PairEvent event);
    void dispatchTrigger(const PairState& pair, PairEvent event);
    void dispatchCollision(const PairState& pair, PairEvent event);
    void findPairs(PairList& out);
    // The components that hear about a collider's events, into `receivers`.
    void collectReceivers(Collider& collider, Rigidbody* body);
};

// Every component that hears about a collider's events: those on its object, then those
// on its rigid body's object when that is another one. Held by checked handles since a
// callback may destroy objects (a scene loaded on the spot).
void PhysicsWorld::Impl::collectReceivers(Collider& collider, Rigidbody* body) {
    receivers.clear();
    GameObject& go = collider.gameObject();
    if (!go.activeInHierarchy()) return;
    for (const auto& c : go.components()) receivers.emplace_back(c.get());
    if (body && &body->gameObject() != &go && body->gameObject().activeInHierarchy())
        for (const auto& c : body->gameObject().components()) receivers.emplace_back(c.get());
}

// --- lifetime and bookkeeping ------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::of(World& world) {
    if (PhysicsWorld* p = world.system<PhysicsWorld>()) return *p;
    return world.addSystem(std::make_unique<PhysicsWorld>(world));
}

LayerMask PhysicsWorld::defaultRaycastLayers() const { return impl_->world.project().defaultRaycastMask(); }

std::size_t PhysicsWorld::colliderCount() const { return impl_->liveCount; }

void PhysicsWorld::addCollider(Collider& collider) {
    if (collider.proxyId_ >= 0) return;
    Impl& m = *impl_;
    int id;
    if (!m.freeIds.empty()) {
        id = m.freeIds.back();
        m.freeIds.pop_back();
    } else {
        id = static_cast<int>(m.proxies.size());
        m.proxies.emplace_back();
    }
    Impl::Proxy& p = m.proxies[id];
    p = Impl::Proxy{};
    p.collider = &collider;
    p.order = collider.creationSequence();
    p.live = true;
    m.refresh(id, false);
    m.noteChange(p.bounds, p.bounds, Impl::layerBit(p.layer));
    collider.proxyId_ = id;
    collider.transform().addWatch();
    m.byTransform[&collider.transform()].push_back(id);
    m.byCollider[collider.instanceId()] = id;
    ++m.liveCount;
}

void PhysicsWorld::removeCollider(Collider& collider) {
    int id = collider.proxyId_;
    if (id < 0) return;
    Impl& m = *impl_;
    Impl::Proxy& p = m.proxies[id];
    m.noteChange(p.bounds, p.bounds, Impl::layerBit(p.layer));
    p.live = false;
    if (p.treeId != kNullProxy) m.tree.destroyProxy(p.treeId);
    p.treeId = kNullProxy;
    collider.transform().removeWatch();
    auto& list = m.byTransform[&collider.transform()];
    std::erase(list, id);
    if (list.empty()) m.byTransform.erase(&collider.transform());
    m.byCollider.erase(collider.instanceId());
    if (p.body) m.setMover(id, false);
    p.body = nullptr;
    --m.liveCount;
    // Its pairs end silently: a returning collider starts with a new enter.
    std::uint64_t cid = collider.instanceId();
    std::erase_if(m.pairs, [cid](const Impl::PairState& p) { return p.key.first == cid || p.key.second == cid; });
    if (m.sendingEvents) m.leftDuringStage.insert(cid);
    m.freeIds.push_back(id);
    collider.proxyId_ = -1;
}

void PhysicsWorld::colliderChanged(Collider& collider) {
    if (collider.proxyId_ >= 0) impl_->markDirty(collider.proxyId_);
}

void PhysicsWorld::bodyChanged(Rigidbody& body, bool present) {
    Impl& m = *impl_;
    ++m.bodyEpoch;
    std::erase(m.bodies, &body);
    if (present) m.bodies.push_back(&body);
    // The colliders it owns (or owned) are on its object and below.
    std::vector<int> ids;
    for (Collider* c : body.gameObject().getComponentsInChildren<Collider>(true))
        if (c->proxyId_ >= 0) ids.push_back(c->proxyId_);
    std::sort(ids.begin(), ids.end(), [&](int a, int b) { return m.proxies[a].order < m.proxies[b].order; });
    for (int id : ids) m.markDirty(id);
}

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    PairKey key = keyOf(a, b);
    if (ignore) {
        impl_->ignored.insert(key);
        std::erase_if(impl_->pairs, [&key](const Impl::PairState& p) { return p.key == key; });
    } else {
        impl_->ignored.erase(key);
    }
}

bool PhysicsWorld::isIgnored(const Collider& a, const Collider& b) const { return impl_->ignored.count(keyOf(a, b)) > 0; }

// --- queries -------------------------------------------------------------------------------

namespace {

// Logs the fixed error line and returns true when any argument is NaN or infinite. The
// distance may be +infinity (unbounded) but not NaN.
void logRejected(const char* query) {
    Log::error(std::string("Physics ") + query + ": rejected a NaN or infinite argument");
}

bool rejectArguments(const char* query, std::initializer_list<Vec3> vectors, std::initializer_list<float> finites,
                     float distance = 0.0f) {
    // x - x is 0 for every finite x and NaN for infinities and NaN: one sum tests them all.
    float probe = 0.0f;
    for (Vec3 v : vectors) probe += (v.x - v.x) + (v.y - v.y) + (v.z - v.z);
    for (float f : finites) probe += f - f;
    if (probe == 0.0f && !std::isnan(distance)) return false;
    logRejected(query);
    return true;
}

// A cast that can hit anything: a direction and a positive distance.
bool castable(Vec3 dir, float maxDistance) { return !(dir == Vec3::zero()) && maxDistance > 0.0f; }

}  // namespace

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                                 TriggerRule triggers) {
    std::vector<RaycastHit> hits;
    raycastAll(origin, direction, hits, maxDistance, mask, triggers);
    return hits;
}

void PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& hits, float maxDistance,
                              LayerMask mask, TriggerRule triggers) {
    hits.clear();
    if (rejectArguments("raycastAll", {origin, direction}, {}, maxDistance)) return;
    Vec3 dir = unitDirection(direction);
    if (!castable(dir, maxDistance)) return;
    impl_->sync();
    impl_->castAll(Impl::makeQuery(QueryCache::Kind::Ray, {origin.x, origin.y, origin.z, direction.x, direction.y, direction.z, maxDistance},
                         Aabb(origin, origin), dir, maxDistance,
                         [&](const Shape& s, narrowphase::CastHit& h) {
                             return narrowphase::raycast(s, origin, dir, maxDistance, h);
                         }),
                   mask, triggers, hits);
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                           TriggerRule triggers) {
    if (rejectArguments("raycast", {origin, direction}, {}, maxDistance)) return false;
    Vec3 dir = unitDirection(direction);
    if (!castable(dir, maxDistance)) return false;
    impl_->sync();
    return impl_->castClosest(
        Impl::makeQuery(QueryCache::Kind::Ray, {origin.x, origin.y, origin.z, direction.x, direction.y, direction.z, maxDistance},
              Aabb(origin, origin), dir, maxDistance,
              [&](const Shape& s, narrowphase::CastHit& h) { return narrowphase::raycast(s, origin, dir, maxDistance, h); }),
        mask, triggers, hit);
}

std::vector<RaycastHit> PhysicsWorld::sphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                    LayerMask mask, TriggerRule triggers) {
    std::vector<RaycastHit> hits;
    sphereCastAll(origin, radius, direction, maxDistance, mask, hits, triggers);
    return hits;
}

void PhysicsWorld::sphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance, LayerMask mask,
                                 std::vector<RaycastHit>& hits, TriggerRule triggers) {
    hits.clear();
    if (rejectArguments("sphereCastAll", {origin, direction}, {radius}, maxDistance)) return;
    Vec3 dir = unitDirection(direction);
    if (!castable(dir, maxDistance)) return;
    impl_->sync();
    float r = std::fabs(radius);
    Aabb start = boundsOf(SphereShape{origin, r});
    impl_->castAll(Impl::makeQuery(QueryCache::Kind::Sphere,
                         {origin.x, origin.y, origin.z, radius, direction.x, direction.y, direction.z, maxDistance},
                         start, dir, maxDistance,
                         [&](const Shape& s, narrowphase::CastHit& h) {
                             return narrowphase::sphereCast(s, origin, r, dir, maxDistance, h);
                         }),
                   mask, triggers, hits);
}

std::vector<RaycastHit> PhysicsWorld::capsuleCastAll(Vec3 p1, Vec3 p2, float radius, Vec3 direction,
                                                     float maxDistance, LayerMask mask, TriggerRule triggers) {
    std::vector<RaycastHit> hits;
    capsuleCastAll(p1, p2, radius, direction, maxDistance, mask, hits, triggers);
    return hits;
}

void PhysicsWorld::capsuleCastAll(Vec3 p1, Vec3 p2, float radius, Vec3 direction, float maxDistance, LayerMask mask,
                                  std::vector<RaycastHit>& hits, TriggerRule triggers) {
    hits.clear();
    if (rejectArguments("capsuleCastAll", {p1, p2, direction}, {radius}, maxDistance)) return;
    Vec3 dir = unitDirection(direction);
    if (!castable(dir, maxDistance)) return;
    impl_->sync();
    float r = std::fabs(radius);
    Aabb start = boundsOf(CapsuleShape{p1, p2, r});
    impl_->castAll(Impl::capsuleQuery(p1, p2, radius, direction, dir, maxDistance, start), mask, triggers, hits);
}

PhysicsWorld::Impl::CastQuery<PhysicsWorld::Impl::CapsuleCast> PhysicsWorld::Impl::capsuleQuery(
    Vec3 p1, Vec3 p2, float radius, Vec3 direction, Vec3 dir, float maxDistance, const Aabb& start) {
    return {QueryCache::Kind::Capsule,
            {p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, radius, direction.x, direction.y, direction.z, maxDistance},
            start,
            dir,
            maxDistance,
            {p1, p2, std::fabs(radius), dir, maxDistance}};
}

bool PhysicsWorld::capsuleCast(Vec3 p1, Vec3 p2, float radius, Vec3 direction, float maxDistance, LayerMask mask,
                               TriggerRule triggers) {
    if (rejectArguments("capsuleCast", {p1, p2, direction}, {radius}, maxDistance)) return false;
    Vec3 dir = unitDirection(direction);
    if (!castable(dir, maxDistance)) return false;
    impl_->sync();
    float r = std::fabs(radius);
    Aabb start = boundsOf(CapsuleShape{p1, p2, r});
    // Only what the capsule would run into counts: shapes it already touches or overlaps
    // where it starts do not block the move (callers that care ask checkCapsule).
    return impl_->castAny(Impl::capsuleQuery(p1, p2, radius, direction, dir, maxDistance, start), mask, triggers,
                          [](const narrowphase::CastHit& h) { return !h.initialOverlap; });
}

bool PhysicsWorld::checkCapsule(Vec3 p1, Vec3 p2, float radius, LayerMask mask, TriggerRule triggers) {
    if (rejectArguments("checkCapsule", {p1, p2}, {radius})) return false;
    impl_->sync();
    return impl_->overlapsAny(CapsuleShape{p1, p2, std::fabs(radius)}, mask, impl_->hitsTriggers(triggers));
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius, LayerMask mask, TriggerRule triggers) {
    std::vector<Collider*> out;
    overlapSphere(center, radius, mask, out, triggers);
    return out;
}

void PhysicsWorld::overlapSphere(Vec3 center, float radius, LayerMask mask, std::vector<Collider*>& out,
                                 TriggerRule triggers) {
    out.clear();
    if (rejectArguments("overlapSphere", {center}, {radius})) return;
    impl_->sync();
    Shape probe = SphereShape{center, std::fabs(radius)};
    impl_->forCandidates(boundsOf(probe), mask, impl_->hitsTriggers(triggers), [&](const Impl::Proxy& p) {
        if (narrowphase::overlaps(p.shape, probe)) out.push_back(p.collider);
    });
}

// --- pair events -----------------------------------------------------------------------------

void PhysicsWorld::Impl::findPairs(PairList& out) {
    out.clear();
    const float offset = world.project().contactOffset;
    for (int id : movers) {
        const Proxy& mover = proxies[id];
        Aabb area = mover.bounds.expanded(offset);
        std::vector<int>& near = nearScratch;
        near.clear();
        tree.queryOverlap(area, [&](ProxyId t) {
            near.push_back(static_cast<int>(tree.userData(t)));
            return true;
        });
        std::sort(near.begin(), near.end(), [this](int a, int b) { return proxies[a].order < proxies[b].order; });
        for (int other : near) {
            if (other == id) continue;
            const Proxy& q = proxies[other];
            if (!q.live) continue;
            if (q.body == mover.body) continue;                     // parts of one body
            if (q.body && q.order < mover.order) continue;  // the other side finds it
            if (!area.overlaps(q.bounds)) continue;
            PairKey key = keyOf(*mover.collider, *q.collider);
            if (ignored.count(key) || std::any_of(out.begin(), out.end(), [&](const PairState& p) { return p.key == key; }))
                continue;
            PairState state;
            state.key = key;
            state.a = mover.collider->instanceId();
            state.b = q.collider->instanceId();
            state.trigger = mover.collider->isTrigger || q.collider->isTrigger;
            if (state.trigger) {
                if (!narrowphase::overlaps(mover.shape, q.shape)) continue;
            } else {
                if (!narrowphase::contact(mover.shape, q.shape, offset, state.onA)) continue;
                narrowphase::Contact back;
                narrowphase::contact(q.shape, mover.shape, offset, back);
                state.onB = back;
            }
            out.push_back(state);
        }
    }
    std::sort(out.begin(), out.end(), [](const PairState& x, const PairState& y) { return x.key < y.key; });
}

void PhysicsWorld::Impl::dispatch(const PairState& pair, PairEvent event) {
    if (pair.trigger)
        dispatchTrigger(pair, event);
    else
        dispatchCollision(pair, event);
}

void PhysicsWorld::Impl::dispatchTrigger(const PairState& pair, PairEvent event) {
    Side a, b;
    if (!sideOf(pair.a, a) || !sideOf(pair.b, b)) return;
    auto send = [this, event](const Side& receiver, const Side& other) {
        collectReceivers(*receiver.collider, receiver.body);
        for (const Ref<Component>& r : receivers) {
            Component* c = r.get();
            if (!c) continue;
            if (event == PairEvent::Enter) c->onTriggerEnter(*other.collider);
            else if (event == PairEvent::Stay) c->onTriggerStay(*other.collider);
            else c->onTriggerExit(*other.collider);
        }
    };
    send(a, b);
    // A callback of the first side may have taken either collider out of the world.
    if (registered(pair)) send(b, a);
}

void PhysicsWorld::Impl::dispatchCollision(const PairState& pair, PairEvent event) {
    Side a, b;
    if (!sideOf(pair.a, a) || !sideOf(pair.b, b)) return;
    auto send = [&](const Side& receiver, const Side& other, const narrowphase::Contact& seen) {
        collision.collider = other.collider;
        collision.rigidbody = other.body;
        collision.transform = other.body ? &other.body->transform() : &other.collider->transform();
        collision.gameObject = &other.collider->gameObject();
        collision.contacts.clear();
        if (event != PairEvent::Exit)
            collision.contacts.push_back({seen.point, seen.normal, seen.separation, receiver.collider, other.collider});
        collectReceivers(*receiver.collider, receiver.body);
        for (const Ref<Component>& r : receivers) {
            Component* c = r.get();
            if (!c) continue;
            if (event == PairEvent::Enter) c->onCollisionEnter(collision);
            else if (event == PairEvent::Stay) c->onCollisionStay(collision);
            else c->onCollisionExit(collision);
        }
    };
    send(a, b, pair.onA);
    if (registered(pair)) send(b, a, pair.onB);
}

void PhysicsWorld::physicsStage(World&) {
    Impl& m = *impl_;
    // Kinematic bodies take the poses asked of them during the step. Bodies made
    // non-kinematic after they woke are warned about here, once each.
    m.bodiesScratch.assign(m.bodies.begin(), m.bodies.end());
    for (Rigidbody* body : m.bodiesScratch) {
        if (!body->isKinematic) body->warnIfNotKinematic();
        if (body->hasTargetRotation_) body->transform().setRotation(body->targetRotation_);
        if (body->hasTargetPosition_) body->transform().setPosition(body->targetPosition_);
        body->hasTargetPosition_ = body->hasTargetRotation_ = false;
    }
    m.sync();

    Impl::PairList& found = m.found;
    m.findPairs(found);
    Impl::PairList& previous = m.previous;
    previous.clear();
    previous.swap(m.pairs);
    m.sendingEvents = true;

    // Enter and stay in key order, then exits of pairs that ended. A pair whose trigger
    // flag changed while it lasted ends as the old kind and begins as the new one.
    for (const Impl::PairState& state : found) {
        const Impl::PairState* before = Impl::findPair(previous, state.key);
        if (!before) {
            m.dispatch(state, PairEvent::Enter);
        } else if (before->trigger != state.trigger) {
            m.dispatch(*before, PairEvent::Exit);
            m.dispatch(state, PairEvent::Enter);
        } else {
            m.dispatch(state, PairEvent::Stay);
        }
    }
    for (const Impl::PairState& state : previous)
        if (!Impl::findPair(found, state.key)) m.dispatch(state, PairEvent::Exit);
    // Keep the pairs whose colliders are still registered (a callback may have removed some).
    m.pairs.clear();
    for (const Impl::PairState& state : found)
        if (m.registered(state) && !m.ignored.count(state.key)) m.pairs.push_back(state);
    m.sendingEvents = false;
    m.leftDuringStage.clear();
}

}  // namespace qm
