/*
 * Tests the tree by doing the same work the slow way and comparing. TreeScene applies each random
 * edit both to the tree and to an ordered map of live boxes, then checks ids, overlap queries,
 * sweeps and pairs against plain loops over that map. The loops use the fat bounds the tree
 * reports, because those are what its queries answer for, not the tight boxes. The other tests fix
 * single rules with small inputs: margins, refused input, early stops and repeatable results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <vector>

#include "engine/physics/broadphase/aabb_tree.h"

namespace qm {
namespace {

// Entry distance of a ray into a box grown by `grow`, or -1: the brute-force reference.
double entry(const Aabb& box, Vec3 o, Vec3 d, Vec3 grow, double maxT) {
    // The ray starts with the whole range and each axis cuts it down to the part between that
    // axis's two faces. For a box from 0 to 1 in x and a ray from x = -5 along +x, the cut is 5 to
    // 6 and the entry is 5. A start inside the box keeps lo at 0.
    double lo = 0.0, hi = maxT;
    for (int k = 0; k < 3; ++k) {
        double a = double(box.min[k]) - grow[k], b = double(box.max[k]) + grow[k];
        // Dividing by zero would give infinity or NaN, so a ray parallel to the faces is decided
        // by its position alone; lying on a face counts as inside.
        if (d[k] == 0.0f) {
            if (o[k] < a || o[k] > b) return -1.0;
            continue;
        }
        double t1 = (a - o[k]) / d[k], t2 = (b - o[k]) / d[k];
        // A negative direction meets the far face first in value, so min and max put the two
        // distances in order.
        lo = std::max(lo, std::min(t1, t2));
        hi = std::min(hi, std::max(t1, t2));
    }
    // Equality counts as a hit, so touching a corner is enough. An entry is at least 0, which
    // leaves -1 free to mean a miss.
    return lo <= hi ? lo : -1.0;
}

// A tree next to a plain list of what it should hold.
class TreeScene {
public:
    explicit TreeScene(unsigned seed) : m_rng(seed) {}

    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(m_rng); }
    // The z range stays at 2 whatever the extent, giving a wide, flat scene.
    Vec3 point(float extent) { return {uniform(-extent, extent), uniform(-extent, extent), uniform(-2, 2)}; }
    Aabb box() { return Aabb::fromCenterHalfExtents(point(60), {uniform(0.1f, 3), uniform(0.1f, 3), uniform(0.1f, 2)}); }

    void create() {
        Aabb b = box();
        // Values are not reused while proxy ids may be, so old data left under a recycled id would
        // show up.
        std::uint64_t data = m_nextData++;
        // Mixes two margin arguments, picked by whether the live count divides by three. A margin
        // of 0 stores the box unpadded, as FatBoxesAbsorbSmallMoves shows.
        ProxyId id = tree.createProxy(b, data, m_live.size() % 3 == 0 ? -1.0f : 0.0f);
        ASSERT_NE(id, kNullProxy);
        // A destroyed id may come back, but one still in use must not be handed out again.
        ASSERT_EQ(m_live.count(id), 0u);
        m_live[id] = {b, data};
    }
    void moveOrDestroy() {
        if (m_live.empty()) return;
        auto it = std::next(m_live.begin(), std::uniform_int_distribution<int>(0, int(m_live.size()) - 1)(m_rng));
        float roll = uniform(0, 1);
        if (roll < 0.3f) {
            // The id is read through the iterator, so this has to come before the erase that
            // invalidates it.
            tree.destroyProxy(it->first);
            m_live.erase(it);
            return;
        }
        // Rolls below 0.3 were used up by destruction, so half of all calls take the first step
        // size and a fifth take the second.
        Vec3 step = roll < 0.8f ? point(0.05f) : point(20);  // mostly tiny moves, some jumps
        it->second.tight = {it->second.tight.min + step, it->second.tight.max + step};
        // The result is ignored because staying in the fat box and leaving it are both valid here;
        // the containment check later catches a wrong choice.
        tree.moveProxy(it->first, it->second.tight);
    }

    void expectMatchesBruteForce() {
        ASSERT_TRUE(tree.validate());
        ASSERT_EQ(tree.proxyCount(), int(m_live.size()));
        for (auto& [id, p] : m_live) {
            ASSERT_TRUE(tree.isProxy(id));
            EXPECT_EQ(tree.userData(id), p.data) << "ids keep their proxy";
            EXPECT_TRUE(tree.fatBounds(id).contains(p.tight));
        }
        // Odd rounds sweep a bare ray and even rounds a box with half extents 0.5, 1, 0.5.
        for (int q = 0; q < 20; ++q) {
            expectOverlapQuery(Aabb::fromCenterHalfExtents(point(60), {uniform(0, 10), uniform(0, 10), uniform(0, 3)}));
            expectSweepQueries(point(70), Vec3{uniform(-1, 1), uniform(-1, 1), uniform(-0.1f, 0.1f)},
                               uniform(1, 150), q % 2 ? Vec3{} : Vec3{0.5f, 1, 0.5f});
        }
        expectPairs();
    }

    AabbTree tree{0.2f};

private:
    struct Live {
        Aabb tight;
        std::uint64_t data;
    };

    void expectOverlapQuery(const Aabb& query) {
        std::vector<ProxyId> found, expected;
        tree.queryOverlap(query, [&](ProxyId id) {
            found.push_back(id);
            // True asks for more, so the query runs to its end.
            return true;
        });
        for (auto& [id, p] : m_live) {
            if (tree.fatBounds(id).overlaps(query)) expected.push_back(id);
        }
        // The expected list is already in id order because the map is. Sorting keeps duplicates,
        // so a proxy visited twice makes the lists differ.
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected);
    }

    void expectSweepQueries(Vec3 origin, Vec3 dir, float maxDistance, Vec3 half) {
        // Very short directions are skipped before normalising.
        if (dir.length() < 0.1f) return;
        Vec3 unit = dir.normalized();
        std::vector<ProxyId> found, expected;
        // The tree gets the raw direction and the reference the unit one, so the match also shows
        // that the tree measures true distance. Returning the current limit leaves the sweep at
        // full length, which collects all hits.
        tree.querySweep(origin, dir, maxDistance, half, [&](ProxyId id, float current) {
            found.push_back(id);
            return current;
        });
        double nearest = std::numeric_limits<double>::infinity();
        for (auto& [id, p] : m_live) {
            double t = entry(tree.fatBounds(id), origin, unit, half, maxDistance);
            if (t >= 0.0) {
                expected.push_back(id);
                nearest = std::min(nearest, t);
            }
        }
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected);
        // Closest-hit use: each hit clips the sweep; the nearest must survive.
        double best = std::numeric_limits<double>::infinity();
        tree.querySweep(origin, dir, maxDistance, half, [&](ProxyId id, float current) {
            double t = entry(tree.fatBounds(id), origin, unit, half, current);
            // A box beyond the limit already reached is no hit, so the limit stays as it is.
            if (t < 0.0) return current;
            best = std::min(best, t);
            return float(t);
        });
        if (expected.empty()) {
            EXPECT_EQ(best, std::numeric_limits<double>::infinity());
        } else {
            // The limit is narrowed to float at each hit, hence a tolerance.
            EXPECT_NEAR(best, nearest, 1e-4);
        }
    }

    void expectPairs() {
        std::vector<ProxyId> moved;
        for (auto& [id, p] : m_live) {
            if (uniform(0, 1) < 0.2f) moved.push_back(id);
        }
        std::vector<ProxyPair> expected;
        for (ProxyId a : moved) {
            for (auto& [b, p] : m_live) {
                if (a != b && tree.fatBounds(a).overlaps(tree.fatBounds(b))) {
                    // Smaller id first, so a pair whose two members both moved comes out the same
                    // from either side and unique can drop the repeat.
                    expected.push_back({std::min(a, b), std::max(a, b)});
                }
            }
        }
        std::sort(expected.begin(), expected.end());
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        moved.push_back(moved.empty() ? 0 : moved.front());  // duplicates are harmless
        // Compared without sorting: the result itself must be in order, free of repeats and with
        // the smaller id first.
        EXPECT_EQ(tree.findPairs(moved), expected);
    }

    std::mt19937 m_rng;
    // Must stay an ordered map, since the expected lists rely on walking it by ascending id.
    std::map<ProxyId, Live> m_live;
    std::uint64_t m_nextData = 1000;
};

TEST(AabbTreeTest, RandomEditsMatchBruteForce) {
    TreeScene scene(3u);
    for (int i = 0; i < 400; ++i) scene.create();
    scene.expectMatchesBruteForce();
    // About 35% of edits create and 65% x 30% = 19.5% destroy, so the scene grows by roughly 46
    // proxies a round while ids are being recycled.
    for (int round = 0; round < 8; ++round) {
        for (int i = 0; i < 300; ++i) {
            if (scene.uniform(0, 1) < 0.35f) {
                scene.create();
            } else {
                scene.moveOrDestroy();
            }
        }
        scene.expectMatchesBruteForce();
    }
}

TEST(AabbTreeTest, FatBoxesAbsorbSmallMoves) {
    AabbTree tree(0.5f);
    Aabb start{{0, 0, 0}, {1, 1, 1}};
    ProxyId moving = tree.createProxy(start, 7);
    ProxyId still = tree.createProxy({{5, 0, 0}, {6, 1, 1}}, 8, 0.0f);
    EXPECT_EQ(tree.fatBounds(moving), start.expanded(0.5f));
    EXPECT_EQ(tree.fatBounds(still), (Aabb{{5, 0, 0}, {6, 1, 1}})) << "static proxies ask for no margin";

    // The fat box spans -0.5 to 1.5 in x, so 0.4 to 1.4 still fits and the stored box is left
    // alone. The later move to 3..4 falls outside and builds a new fat box of 2.5 to 4.5.
    EXPECT_FALSE(tree.moveProxy(moving, {{0.4f, 0, 0}, {1.4f, 1, 1}})) << "still inside the fat box";
    EXPECT_EQ(tree.fatBounds(moving), start.expanded(0.5f));
    Aabb far{{3, 0, 0}, {4, 1, 1}};
    EXPECT_TRUE(tree.moveProxy(moving, far));
    EXPECT_EQ(tree.fatBounds(moving), far.expanded(0.5f));
    EXPECT_EQ(tree.userData(moving), 7u);
    EXPECT_TRUE(tree.validate());
}

TEST(AabbTreeTest, BadInputsAreRefusedWithoutHarm) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    AabbTree tree;
    EXPECT_EQ(tree.createProxy({{nan, 0, 0}, {1, 1, 1}}), kNullProxy);
    EXPECT_EQ(tree.createProxy({{0, 0, 0}, {1, inf, 1}}), kNullProxy);
    EXPECT_EQ(tree.createProxy({{1, 0, 0}, {0, 1, 1}}), kNullProxy) << "inverted";
    ProxyId id = tree.createProxy({{0, 0, 0}, {1, 1, 1}});
    EXPECT_FALSE(tree.moveProxy(id, {{nan, 0, 0}, {1, 1, 1}}));
    // An id that was not handed out is refused by move and ignored by destroy; the count of 1
    // below confirms that the real proxy survived.
    EXPECT_FALSE(tree.moveProxy(id + 100, {{0, 0, 0}, {1, 1, 1}}));
    tree.destroyProxy(id + 100);
    tree.destroyProxy(kNullProxy);
    EXPECT_EQ(tree.proxyCount(), 1);

    int visits = 0;
    auto count = [&](ProxyId, float m) {
        ++visits;
        return m;
    };
    // This ray would go down through the box if its inputs were sound. Each of the four calls
    // spoils one input: a NaN direction, a zero direction, a NaN distance, a NaN origin.
    tree.querySweep({0.5f, 5, 0.5f}, {nan, -1, 0}, 10, {}, count);
    tree.querySweep({0.5f, 5, 0.5f}, {0, 0, 0}, 10, {}, count);
    tree.querySweep({0.5f, 5, 0.5f}, {0, -1, 0}, nan, {}, count);
    tree.querySweep({nan, 5, 0.5f}, {0, -1, 0}, 10, {}, count);
    EXPECT_EQ(visits, 0);
    tree.querySweep({0.5f, 5, 0.5f}, {0, -1, 0}, inf, {}, count);
    EXPECT_EQ(visits, 1) << "an unbounded sweep still finds the box";
    EXPECT_TRUE(tree.validate());
}

TEST(AabbTreeTest, VisitorsCanStopEarly) {
    AabbTree tree;
    for (int i = 0; i < 50; ++i) tree.createProxy({{float(i), 0, 0}, {i + 0.5f, 1, 1}});
    int visits = 0;
    // The third visit returns false and must be the last, although all 50 boxes overlap the query.
    tree.queryOverlap({{-1, -1, -1}, {100, 2, 2}}, [&](ProxyId) { return ++visits < 3; });
    EXPECT_EQ(visits, 3);
    visits = 0;
    tree.querySweep({-5, 0.5f, 0.5f}, Vec3::right(), 100, {}, [&](ProxyId, float) {
        ++visits;
        // A negative limit ends the sweep at once.
        return -1.0f;
    });
    EXPECT_EQ(visits, 1);
    // Nearer subtrees first: clipping at each hit along +x leaves few visits.
    visits = 0;
    tree.querySweep({-5, 0.5f, 0.5f}, Vec3::right(), 100, {}, [&](ProxyId id, float) {
        ++visits;
        // The sweep starts at x = -5, so this is the distance to the near face of the fat box, the
        // new limit.
        return tree.fatBounds(id).min.x + 5.0f;
    });
    EXPECT_LE(visits, 6);
}

TEST(AabbTreeTest, SameCallsGiveSameResultsAndStayBalanced) {
    auto build = [](AabbTree& tree) {
        std::mt19937 rng(5u);
        std::uniform_real_distribution<float> u(0, 1);
        std::vector<ProxyId> ids;
        // Sorted insertion is the worst case for an unbalanced tree.
        for (int i = 0; i < 2048; ++i) ids.push_back(tree.createProxy({{float(i), 0, 0}, {i + 0.9f, 1, 1}}));
        for (int i = 0; i < 600; ++i) {
            // The remainder keeps the index in range even if rounding brings the product up to the
            // size itself.
            ProxyId id = ids[std::size_t(u(rng) * ids.size()) % ids.size()];
            float x = u(rng) * 2000;
            tree.moveProxy(id, {{x, 0, 0}, {x + 0.9f, 1, 1}});
        }
    };
    AabbTree a, b;
    build(a);
    build(b);
    // A perfect binary tree over 2048 leaves has height 11 and a chain would be near 2047, so 20
    // leaves some slack but rules out degeneration.
    EXPECT_LE(a.height(), 20);
    std::vector<ProxyId> seenA, seenB;
    Aabb query{{100, -1, -1}, {900, 2, 2}};
    a.queryOverlap(query, [&](ProxyId id) { return seenA.push_back(id), true; });
    b.queryOverlap(query, [&](ProxyId id) { return seenB.push_back(id), true; });
    // Left unsorted on purpose, as the order of visits is what is being compared.
    EXPECT_EQ(seenA, seenB) << "visit order depends on the calls only";
    std::vector<ProxyId> moved{1, 5, 900, 2000};
    EXPECT_EQ(a.findPairs(moved), b.findPairs(moved));
}

}  // namespace
}  // namespace qm
