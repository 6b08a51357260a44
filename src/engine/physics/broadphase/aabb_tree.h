#pragma once

#include <cmath>
#include <compare>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/physics/geometry/aabb.h"

namespace qm {

// Handle of a proxy in an AabbTree: stable from creation until the proxy is destroyed
// (after that the number may be handed out again).
using ProxyId = std::int32_t;
inline constexpr ProxyId kNullProxy = -1;

// Two proxies whose fat boxes overlap, smaller id first.
struct ProxyPair {
    ProxyId a = kNullProxy;
    ProxyId b = kNullProxy;
    constexpr auto operator<=>(const ProxyPair&) const = default;
};

// Dynamic bounding-volume tree for the broadphase. Each proxy stores a "fat" box: its
// tight box grown by a margin, so that small moves cost nothing. A new leaf goes where
// it adds least surface area to the tree (found by branch and bound), and rotations
// keep the tree balanced. All results depend
// only on the sequence of calls, never on memory addresses; visit order is fixed for
// a given tree, but callers wanting a canonical order sort by their own keys.
class AabbTree {
public:
    // `margin`: how far each fat box reaches beyond the tight one, unless a proxy asks
    // for its own (static geometry usually wants 0).
    explicit AabbTree(float margin = 0.1f);

    // Adds a proxy for `bounds`. A negative margin means the tree's. Returns kNullProxy
    // for invalid (non-finite or inverted) bounds.
    ProxyId createProxy(const Aabb& bounds, std::uint64_t userData = 0, float margin = -1.0f);
    // Unknown ids are ignored.
    void destroyProxy(ProxyId id);
    // New tight bounds. Re-inserts only when they leave the fat box; returns true then.
    // Invalid bounds or unknown ids change nothing and return false.
    bool moveProxy(ProxyId id, const Aabb& bounds);

    bool isProxy(ProxyId id) const;
    // These two need a live proxy (isProxy).
    const Aabb& fatBounds(ProxyId id) const { return m_nodes[id].box; }
    std::uint64_t userData(ProxyId id) const { return m_nodes[id].userData; }
    int proxyCount() const { return m_proxyCount; }
    // Levels below the root (0 for a single leaf, -1 when empty).
    int height() const { return m_root == kNullProxy ? -1 : m_nodes[m_root].height; }
    float margin() const { return m_margin; }

    // Calls visit(ProxyId) for every proxy whose fat box overlaps `box` (touching
    // counts); visit returns false to stop.
    template <typename Visitor>
    void queryOverlap(const Aabb& box, Visitor&& visit) const;

    // Sweeps a box of `halfExtents` centred on `origin` along `direction` (normalised
    // here) for up to maxDistance, calling visit(ProxyId, float maxDistance) for every
    // proxy whose fat box it may touch, nearer subtrees first. visit returns the new
    // maximum distance: the current one to go on, a smaller one to clip the rest of
    // the sweep (closest-hit queries), a negative one to stop. Zero extents make it a
    // ray; maxDistance may be +infinity. A zero or non-finite direction, a NaN or
    // non-positive maxDistance, or a non-finite origin visits nothing.
    template <typename Visitor>
    void querySweep(Vec3 origin, Vec3 direction, float maxDistance, Vec3 halfExtents, Visitor&& visit) const;

    // Every pair with at least one proxy from `moved` whose fat boxes overlap, each
    // pair once, sorted. Unknown ids in `moved` are skipped.
    std::vector<ProxyPair> findPairs(std::span<const ProxyId> moved) const;

    // Structural self-check for tests: links, heights, enclosing boxes, counts.
    bool validate() const;

private:
    struct Node {
        Aabb box;
        std::uint64_t userData = 0;
        float margin = 0.0f;
        ProxyId parent = kNullProxy;  // next free node while on the free list
        ProxyId child1 = kNullProxy;
        ProxyId child2 = kNullProxy;
        int height = -1;  // -1 marks a free node
        bool isLeaf() const { return child1 == kNullProxy; }
    };

    // A node waiting to be visited, with the sweep distance at which it is entered.
    struct Pending {
        ProxyId id;
        double t;
    };

    // A depth-first work list that only touches the heap for very deep trees.
    class NodeStack {
    public:
        void push(ProxyId id, double t = 0.0) {
            if (m_size < kInline) {
                m_inline[m_size++] = {id, t};
            } else {
                m_overflow.push_back({id, t});
                ++m_size;
            }
        }
        Pending pop() {
            --m_size;
            if (m_size < kInline) return m_inline[m_size];
            Pending p = m_overflow.back();
            m_overflow.pop_back();
            return p;
        }
        bool empty() const { return m_size == 0; }

    private:
        static constexpr int kInline = 64;
        Pending m_inline[kInline];
        std::vector<Pending> m_overflow;
        int m_size = 0;
    };

    // Stand-ins for an infinite inverse direction and an infinite sweep length: their
    // product with any nonzero float gap still lies beyond kUnbounded, and neither
    // makes NaN from a zero gap.
    static constexpr double kParallel = 1e300;
    static constexpr double kUnbounded = 1e30;

    // A sweep: origin, direction (and its inverse), the half size of the swept box.
    struct Sweep {
        double o[3];
        double d[3];
        double inv[3];
        double grow[3];
    };
    // Entry distance of the sweep into `box`, within [0, maxT]; < 0 when it misses.
    static double sweepEntry(const Aabb& box, const Sweep& s, double maxT);

    ProxyId allocateNode();
    void freeNode(ProxyId id);
    void insertLeaf(ProxyId leaf);
    void removeLeaf(ProxyId leaf);
    ProxyId chooseSibling(const Aabb& box) const;
    void refitUpward(ProxyId from);
    ProxyId balance(ProxyId a);
    ProxyId rotateUp(ProxyId a, ProxyId up, ProxyId stay);
    void replaceChild(ProxyId parent, ProxyId oldChild, ProxyId newChild);
    int validateSubtree(ProxyId id, ProxyId parent, int& leaves) const;

    std::vector<Node> m_nodes;
    ProxyId m_root = kNullProxy;
    ProxyId m_freeList = kNullProxy;
    int m_proxyCount = 0;
    float m_margin;
};

// Branch-free slabs: an axis the sweep runs parallel to has a huge finite inverse, so an
// origin outside that slab gives entry and exit far beyond any distance. The lower slab
// face is the near one exactly when the inverse is not negative (the products keep their
// order), so no min or max is needed to tell them apart. Inline: every sweep calls it
// twice per visited node.
inline double AabbTree::sweepEntry(const Aabb& box, const Sweep& s, double maxT) {
    double tEnter = 0.0, tExit = maxT;
    const float* lo = &box.min.x;
    const float* hi = &box.max.x;
    for (int k = 0; k < 3; ++k) {
        const double a = (lo[k] - s.grow[k] - s.o[k]) * s.inv[k];
        const double b = (hi[k] + s.grow[k] - s.o[k]) * s.inv[k];
        const bool negative = s.inv[k] < 0.0;
        const double tNear = negative ? b : a;
        const double tFar = negative ? a : b;
        if (tEnter < tNear) tEnter = tNear;
        if (tFar < tExit) tExit = tFar;
    }
    return tEnter <= tExit ? tEnter : -1.0;
}

template <typename Visitor>
void AabbTree::queryOverlap(const Aabb& box, Visitor&& visit) const {
    if (m_root == kNullProxy) return;
    NodeStack stack;
    stack.push(m_root);
    while (!stack.empty()) {
        ProxyId id = stack.pop().id;
        const Node& node = m_nodes[id];
        if (!node.box.overlaps(box)) continue;
        if (node.isLeaf()) {
            if (!visit(id)) return;
        } else {
            stack.push(node.child2);
            stack.push(node.child1);
        }
    }
}

template <typename Visitor>
void AabbTree::querySweep(Vec3 origin, Vec3 direction, float maxDistance, Vec3 halfExtents, Visitor&& visit) const {
    double len = std::sqrt(static_cast<double>(direction.x) * direction.x +
                           static_cast<double>(direction.y) * direction.y +
                           static_cast<double>(direction.z) * direction.z);
    if (m_root == kNullProxy || !origin.isFinite() || !halfExtents.isFinite() || !std::isfinite(len) ||
        !(len > 0.0) || !(maxDistance > 0.0f)) {
        return;
    }
    Sweep s{{origin.x, origin.y, origin.z},
            {direction.x / len, direction.y / len, direction.z / len},
            {},
            {std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)}};
    for (int k = 0; k < 3; ++k) s.inv[k] = s.d[k] != 0.0 ? 1.0 / s.d[k] : kParallel;
    double maxT = std::min(static_cast<double>(maxDistance), kUnbounded);
    // A box around the whole sweep, a little larger than the exact one: a node outside it
    // cannot be entered, which six comparisons tell without the slab arithmetic. Most
    // sweeps are short, so most of the nodes looked at end here.
    Aabb reach;
    float* reachLo = &reach.min.x;
    float* reachHi = &reach.max.x;
    for (int k = 0; k < 3; ++k) {
        double end = s.o[k] + s.d[k] * maxT;
        double lo = std::min(s.o[k], end) - s.grow[k];
        double hi = std::max(s.o[k], end) + s.grow[k];
        reachLo[k] = static_cast<float>(lo - (std::fabs(lo) * 1e-6 + 1e-6));
        reachHi[k] = static_cast<float>(hi + (std::fabs(hi) * 1e-6 + 1e-6));
    }
    auto entry = [&](ProxyId id) {
        const Aabb& box = m_nodes[id].box;
        return box.overlaps(reach) ? sweepEntry(box, s, maxT) : -1.0;
    };
    double rootT = entry(m_root);
    if (rootT < 0.0) return;
    NodeStack stack;
    stack.push(m_root, rootT);
    while (!stack.empty()) {
        Pending p = stack.pop();
        if (p.t > maxT) continue;  // clipped since it was pushed
        const Node& node = m_nodes[p.id];
        if (node.isLeaf()) {
            float shown = maxT >= kUnbounded ? std::numeric_limits<float>::infinity() : static_cast<float>(maxT);
            double next = visit(p.id, shown);
            if (next < 0.0) return;
            if (next < maxT) maxT = next;
            continue;
        }
        double t1 = entry(node.child1);
        double t2 = entry(node.child2);
        // Push the farther child first so that the nearer one is visited first.
        if (t1 >= 0.0 && t2 >= 0.0 && t2 < t1) {
            stack.push(node.child1, t1);
            stack.push(node.child2, t2);
        } else {
            if (t2 >= 0.0) stack.push(node.child2, t2);
            if (t1 >= 0.0) stack.push(node.child1, t1);
        }
    }
}

}  // namespace qm
