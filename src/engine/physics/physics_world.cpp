#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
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
#include "engine/physics/rigidbody.h"

namespace qm {

namespace {

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

using PairKey = std::pair<std::uint64_t, std::uint64_t>;  // collider instance ids, smaller first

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
    };
    struct PairState {
        std::uint64_t a = 0, b = 0;  // collider instance ids
        bool trigger = false;
        narrowphase::Contact onA, onB;  // contacts as seen from each side
    };

    explicit Impl(World& w) : world(w) {}

    World& world;
    std::vector<Proxy> proxies;
    std::vector<int> freeIds;
    std::vector<int> ordered;  // live proxies in creation order of their colliders
    std::vector<int> dirtyIds;
    std::unordered_map<const Transform*, std::vector<int>> byTransform;
    std::unordered_map<std::uint64_t, int> byCollider;  // collider instance id -> proxy
    std::vector<Rigidbody*> bodies;
    std::set<PairKey> ignored;
    std::map<PairKey, PairState> pairs;
    AabbTree tree;

    void markDirty(int id) {
        Proxy& p = proxies[id];
        if (!p.live || p.dirty) return;
        p.dirty = true;
        dirtyIds.push_back(id);
    }

    void refresh(int id) {
        Proxy& p = proxies[id];
        p.shape = p.collider->worldShape();
        p.bounds = boundsOf(p.shape);
        p.layer = p.collider->gameObject().layer();
        p.body = p.collider->attachedRigidbody();
        p.dirty = false;
        if (p.treeId != kNullProxy && !tree.moveProxy(p.treeId, p.bounds) && !p.bounds.isValid()) {
            tree.destroyProxy(p.treeId);
            p.treeId = kNullProxy;
        }
        if (p.treeId == kNullProxy) p.treeId = tree.createProxy(p.bounds, static_cast<std::uint64_t>(id));
    }

    // Brings every proxy up to the transforms as they are now.
    void sync() {
        for (const Ref<Transform>& r : world.takeMovedTransforms()) {
            Transform* t = r.get();
            if (!t) continue;
            auto it = byTransform.find(t);
            if (it == byTransform.end()) continue;
            for (int id : it->second) markDirty(id);
        }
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
        std::vector<int> ids;
        tree.queryOverlap(area, [&](ProxyId t) {
            int id = static_cast<int>(tree.userData(t));
            if (area.overlaps(proxies[id].bounds)) ids.push_back(id);
            return true;
        });
        visitSorted(ids, mask, triggers, fn);
    }

    // Casts a shape whose start bounds are `start` along a unit direction and gathers the
    // hits in creation order.
    template <class Cast>
    std::vector<RaycastHit> castAll(const Aabb& start, Vec3 direction, float maxDistance, LayerMask mask,
                                    TriggerRule rule, Cast cast) {
        std::vector<int> ids;
        tree.querySweep(start.center(), direction, maxDistance, start.halfExtents(), [&](ProxyId t, float max) {
            ids.push_back(static_cast<int>(tree.userData(t)));
            return max;
        });
        std::vector<RaycastHit> hits;
        visitSorted(ids, mask, hitsTriggers(rule), [&](const Proxy& p) {
            narrowphase::CastHit h;
            if (!cast(p.shape, h)) return;
            hits.push_back({h.point, h.normal, h.distance, p.collider, hitTransform(p)});
        });
        return hits;
    }

    void dispatchTrigger(const PairState& pair, int kind);
    void dispatchCollision(const PairState& pair, int kind);
    void findPairs(std::map<PairKey, PairState>& out);
};

namespace {

std::vector<Component*> receiversOf(Collider& collider, Rigidbody* body) {
    std::vector<Component*> out;
    GameObject& go = collider.gameObject();
    if (!go.activeInHierarchy()) return out;
    for (const auto& c : go.components()) out.push_back(c.get());
    if (body && &body->gameObject() != &go && body->gameObject().activeInHierarchy())
        for (const auto& c : body->gameObject().components()) out.push_back(c.get());
    return out;
}

}  // namespace

// --- lifetime and bookkeeping ------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::of(World& world) {
    if (PhysicsWorld* p = world.system<PhysicsWorld>()) return *p;
    return world.addSystem(std::make_unique<PhysicsWorld>(world));
}

LayerMask PhysicsWorld::defaultRaycastLayers() const { return impl_->world.project().defaultRaycastMask(); }

std::size_t PhysicsWorld::colliderCount() const { return impl_->ordered.size(); }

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
    m.refresh(id);
    collider.proxyId_ = id;
    collider.transform().addWatch();
    m.byTransform[&collider.transform()].push_back(id);
    m.byCollider[collider.instanceId()] = id;
    auto pos = std::lower_bound(m.ordered.begin(), m.ordered.end(), id,
                                [&](int a, int b) { return m.proxies[a].order < m.proxies[b].order; });
    m.ordered.insert(pos, id);
}

void PhysicsWorld::removeCollider(Collider& collider) {
    int id = collider.proxyId_;
    if (id < 0) return;
    Impl& m = *impl_;
    Impl::Proxy& p = m.proxies[id];
    p.live = false;
    if (p.treeId != kNullProxy) m.tree.destroyProxy(p.treeId);
    p.treeId = kNullProxy;
    collider.transform().removeWatch();
    auto& list = m.byTransform[&collider.transform()];
    std::erase(list, id);
    if (list.empty()) m.byTransform.erase(&collider.transform());
    m.byCollider.erase(collider.instanceId());
    std::erase(m.ordered, id);
    // Its pairs end silently: a returning collider starts with a new enter.
    std::uint64_t cid = collider.instanceId();
    std::erase_if(m.pairs, [cid](const auto& kv) { return kv.first.first == cid || kv.first.second == cid; });
    m.freeIds.push_back(id);
    collider.proxyId_ = -1;
}

void PhysicsWorld::colliderChanged(Collider& collider) {
    if (collider.proxyId_ >= 0) impl_->markDirty(collider.proxyId_);
}

void PhysicsWorld::bodyChanged(Rigidbody& body, bool present) {
    Impl& m = *impl_;
    std::erase(m.bodies, &body);
    if (present) m.bodies.push_back(&body);
    for (int id : m.ordered)
        if (m.proxies[id].collider->transform().isChildOf(body.transform())) m.markDirty(id);
}

void PhysicsWorld::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    PairKey key = keyOf(a, b);
    if (ignore) {
        impl_->ignored.insert(key);
        impl_->pairs.erase(key);
    } else {
        impl_->ignored.erase(key);
    }
}

bool PhysicsWorld::isIgnored(const Collider& a, const Collider& b) const { return impl_->ignored.count(keyOf(a, b)) > 0; }

// --- queries -------------------------------------------------------------------------------

namespace {
bool rejectArguments(const char* query, std::initializer_list<Vec3> vectors, std::initializer_list<float> numbers) {
    bool bad = false;
    for (Vec3 v : vectors) bad = bad || !finite(v);
    for (float f : numbers) bad = bad || std::isnan(f);
    if (bad) Log::error(std::string("Physics ") + query + ": rejected a NaN or infinite argument");
    return bad;
}
}  // namespace

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                                 TriggerRule triggers) {
    if (rejectArguments("raycastAll", {origin, direction}, {maxDistance})) return {};
    Vec3 dir = direction.normalized();
    if (dir == Vec3::zero() || !(maxDistance > 0.0f)) return {};
    impl_->sync();
    return impl_->castAll(Aabb(origin, origin), dir, maxDistance, mask, triggers,
                          [&](const Shape& s, narrowphase::CastHit& h) {
        return narrowphase::raycast(s, origin, dir, maxDistance, h);
    });
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                           TriggerRule triggers) {
    std::vector<RaycastHit> hits = raycastAll(origin, direction, maxDistance, mask, triggers);
    if (hits.empty()) return false;
    const RaycastHit* best = &hits.front();
    for (const RaycastHit& h : hits)
        if (h.distance < best->distance) best = &h;
    hit = *best;
    return true;
}

std::vector<RaycastHit> PhysicsWorld::sphereCastAll(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                    LayerMask mask, TriggerRule triggers) {
    if (rejectArguments("sphereCastAll", {origin, direction}, {radius, maxDistance}) || std::isinf(radius)) return {};
    Vec3 dir = direction.normalized();
    if (dir == Vec3::zero() || !(maxDistance > 0.0f)) return {};
    impl_->sync();
    Aabb start = boundsOf(SphereShape{origin, std::fabs(radius)});
    return impl_->castAll(start, dir, maxDistance, mask, triggers, [&](const Shape& s, narrowphase::CastHit& h) {
        return narrowphase::sphereCast(s, origin, std::fabs(radius), dir, maxDistance, h);
    });
}

std::vector<RaycastHit> PhysicsWorld::capsuleCastAll(Vec3 p1, Vec3 p2, float radius, Vec3 direction,
                                                     float maxDistance, LayerMask mask, TriggerRule triggers) {
    if (rejectArguments("capsuleCastAll", {p1, p2, direction}, {radius, maxDistance}) || std::isinf(radius)) return {};
    Vec3 dir = direction.normalized();
    if (dir == Vec3::zero() || !(maxDistance > 0.0f)) return {};
    impl_->sync();
    Aabb start = boundsOf(CapsuleShape{p1, p2, std::fabs(radius)});
    return impl_->castAll(start, dir, maxDistance, mask, triggers, [&](const Shape& s, narrowphase::CastHit& h) {
        return narrowphase::capsuleCast(s, p1, p2, std::fabs(radius), dir, maxDistance, h);
    });
}

bool PhysicsWorld::capsuleCast(Vec3 p1, Vec3 p2, float radius, Vec3 direction, float maxDistance, LayerMask mask,
                               TriggerRule triggers) {
    return !capsuleCastAll(p1, p2, radius, direction, maxDistance, mask, triggers).empty();
}

bool PhysicsWorld::checkCapsule(Vec3 p1, Vec3 p2, float radius, LayerMask mask, TriggerRule triggers) {
    if (rejectArguments("checkCapsule", {p1, p2}, {radius}) || std::isinf(radius)) return false;
    impl_->sync();
    Shape probe = CapsuleShape{p1, p2, std::fabs(radius)};
    bool found = false;
    impl_->forCandidates(boundsOf(probe), mask, impl_->hitsTriggers(triggers), [&](const Impl::Proxy& p) {
        if (!found && narrowphase::overlaps(p.shape, probe)) found = true;
    });
    return found;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius, LayerMask mask, TriggerRule triggers) {
    if (rejectArguments("overlapSphere", {center}, {radius}) || std::isinf(radius)) return {};
    impl_->sync();
    Shape probe = SphereShape{center, std::fabs(radius)};
    std::vector<Collider*> out;
    impl_->forCandidates(boundsOf(probe), mask, impl_->hitsTriggers(triggers), [&](const Impl::Proxy& p) {
        if (narrowphase::overlaps(p.shape, probe)) out.push_back(p.collider);
    });
    return out;
}

// --- pair events -----------------------------------------------------------------------------

void PhysicsWorld::Impl::findPairs(std::map<PairKey, PairState>& out) {
    const float offset = world.project().contactOffset;
    for (int id : ordered) {
        const Proxy& mover = proxies[id];
        if (!mover.body) continue;
        Aabb area = mover.bounds.expanded(offset);
        std::vector<int> near;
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
            if (ignored.count(key) || out.count(key)) continue;
            PairState state;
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
            out[key] = state;
        }
    }
}

void PhysicsWorld::Impl::dispatchTrigger(const PairState& pair, int kind) {
    auto a = byCollider.find(pair.a), b = byCollider.find(pair.b);
    if (a == byCollider.end() || b == byCollider.end()) return;
    Proxy& pa = proxies[a->second];
    Proxy& pb = proxies[b->second];
    auto send = [kind](Proxy& receiver, Proxy& other) {
        for (Component* c : receiversOf(*receiver.collider, receiver.body)) {
            if (kind == 0) c->onTriggerEnter(*other.collider);
            else if (kind == 1) c->onTriggerStay(*other.collider);
            else c->onTriggerExit(*other.collider);
        }
    };
    send(pa, pb);
    if (pa.live && pb.live) send(pb, pa);
}

void PhysicsWorld::Impl::dispatchCollision(const PairState& pair, int kind) {
    auto a = byCollider.find(pair.a), b = byCollider.find(pair.b);
    if (a == byCollider.end() || b == byCollider.end()) return;
    Proxy& pa = proxies[a->second];
    Proxy& pb = proxies[b->second];
    auto send = [&](Proxy& receiver, Proxy& other, const narrowphase::Contact& seen) {
        Collision collision;
        collision.collider = other.collider;
        collision.rigidbody = other.body;
        collision.transform = hitTransform(other);
        collision.gameObject = &other.collider->gameObject();
        if (kind != 2)
            collision.contacts.push_back({seen.point, seen.normal, seen.separation, receiver.collider, other.collider});
        for (Component* c : receiversOf(*receiver.collider, receiver.body)) {
            if (kind == 0) c->onCollisionEnter(collision);
            else if (kind == 1) c->onCollisionStay(collision);
            else c->onCollisionExit(collision);
        }
    };
    send(pa, pb, pair.onA);
    if (pa.live && pb.live) send(pb, pa, pair.onB);
}

void PhysicsWorld::physicsStage(World&) {
    Impl& m = *impl_;
    // Kinematic bodies take the poses asked of them during the step.
    for (Rigidbody* body : std::vector<Rigidbody*>(m.bodies)) {
        if (body->hasTargetRotation_) body->transform().setRotation(body->targetRotation_);
        if (body->hasTargetPosition_) body->transform().setPosition(body->targetPosition_);
        body->hasTargetPosition_ = body->hasTargetRotation_ = false;
    }
    m.sync();

    std::map<PairKey, Impl::PairState> found;
    m.findPairs(found);
    std::map<PairKey, Impl::PairState> previous;
    previous.swap(m.pairs);

    // Enter and stay in key order, then exits of pairs that ended.
    for (const auto& [key, state] : found) {
        int kind = previous.count(key) ? 1 : 0;
        if (state.trigger)
            m.dispatchTrigger(state, kind);
        else
            m.dispatchCollision(state, kind);
    }
    for (const auto& [key, state] : previous) {
        if (found.count(key)) continue;
        if (state.trigger)
            m.dispatchTrigger(state, 2);
        else
            m.dispatchCollision(state, 2);
    }
    // Keep the pairs whose colliders are still registered (a callback may have removed some).
    for (auto& [key, state] : found)
        if (m.byCollider.count(state.a) && m.byCollider.count(state.b) && !m.ignored.count(key)) m.pairs[key] = state;
}

}  // namespace qm
