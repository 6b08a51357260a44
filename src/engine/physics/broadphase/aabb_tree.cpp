/*
 * Maintains a binary tree of bounding boxes that yields candidate overlap pairs without testing
 * every box against every other. Leaves are the proxies, each with a box padded by a margin; an
 * inner node's box is the merge of its two children. Nodes sit in one vector and refer to each
 * other by index, so growth keeps ids valid but not references. Inserting and removing leaves
 * relinks nodes and then walks to the root, restoring heights, boxes and balance. Unused slots
 * form a free list threaded through their parent fields.
 */
#include "engine/physics/broadphase/aabb_tree.h"

#include <algorithm>

namespace qm {

AabbTree::AabbTree(float margin) : m_margin(std::isfinite(margin) && margin > 0.0f ? margin : 0.0f) {}

bool AabbTree::isProxy(ProxyId id) const {
    // Inner nodes have a height of at least 1 and freed slots have -1, so both are rejected. A
    // destroyed id can pass again once its slot is reused for another leaf.
    return id >= 0 && id < static_cast<ProxyId>(m_nodes.size()) && m_nodes[id].height == 0 && m_nodes[id].isLeaf();
}

ProxyId AabbTree::createProxy(const Aabb& bounds, std::uint64_t userData, float margin) {
    if (!bounds.isValid()) return kNullProxy;
    // Zero is a valid explicit margin; a negative or non-finite one selects the tree's default.
    float m = std::isfinite(margin) && margin >= 0.0f ? margin : m_margin;
    ProxyId id = allocateNode();
    Node& node = m_nodes[id];
    node.box = bounds.expanded(m);
    node.userData = userData;
    node.margin = m;
    node.height = 0;
    // This may grow the vector, so the node reference above must not be used afterwards.
    insertLeaf(id);
    ++m_proxyCount;
    return id;
}

void AabbTree::destroyProxy(ProxyId id) {
    if (!isProxy(id)) return;
    removeLeaf(id);
    freeNode(id);
    --m_proxyCount;
}

bool AabbTree::moveProxy(ProxyId id, const Aabb& bounds) {
    if (!isProxy(id) || !bounds.isValid()) return false;
    // The padding absorbs small moves: with a margin of 0.1, a box from 0 to 1 is stored as -0.1
    // to 1.1, so a shift of 0.05 changes nothing and returns false.
    if (m_nodes[id].box.contains(bounds)) return false;
    // Only the leaf's parent node is given up and replaced; the leaf keeps its slot, so the
    // caller's id stays valid.
    removeLeaf(id);
    m_nodes[id].box = bounds.expanded(m_nodes[id].margin);
    insertLeaf(id);
    return true;
}

// Overlap is tested between padded boxes, so the pairs are candidates and the real bounds may
// still be apart.
std::vector<ProxyPair> AabbTree::findPairs(std::span<const ProxyId> moved) const {
    std::vector<ProxyId> movedIds;
    for (ProxyId id : moved) {
        if (isProxy(id)) movedIds.push_back(id);
    }
    // Sorted for unique() here and for the binary search inside the query callback.
    std::sort(movedIds.begin(), movedIds.end());
    movedIds.erase(std::unique(movedIds.begin(), movedIds.end()), movedIds.end());
    std::vector<ProxyPair> pairs;
    for (ProxyId id : movedIds) {
        queryOverlap(m_nodes[id].box, [&](ProxyId other) {
            // A pair of two moved proxies is reported from its smaller id only.
            if (other == id || (other < id && std::binary_search(movedIds.begin(), movedIds.end(), other))) {
                return true;
            }
            pairs.push_back({std::min(id, other), std::max(id, other)});
            return true;
        });
    }
    // Sorting the pairs makes their order depend on ids alone and not on the shape of the tree.
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return pairs;
}

ProxyId AabbTree::allocateNode() {
    if (m_freeList == kNullProxy) {
        m_nodes.emplace_back();
        return static_cast<ProxyId>(m_nodes.size() - 1);
    }
    ProxyId id = m_freeList;
    // The link to the next free slot must be read before the node is reset, which erases it.
    m_freeList = m_nodes[id].parent;
    m_nodes[id] = Node{};
    return id;
}

void AabbTree::freeNode(ProxyId id) {
    // The reset gives the slot the height of -1 that marks it as free, and must precede writing
    // the link.
    m_nodes[id] = Node{};
    m_nodes[id].parent = m_freeList;
    m_freeList = id;
}

// Best sibling for a new leaf: the node whose pairing adds the least area to the tree
// (the new parent's area plus the growth of every ancestor). Branch and bound: a
// subtree is skipped once even the smallest cost it could offer is no better.
ProxyId AabbTree::chooseSibling(const Aabb& box) const {
    float leafArea = box.halfArea();
    ProxyId best = m_root;
    float bestCost = Aabb::merged(m_nodes[m_root].box, box).halfArea();
    NodeStack stack;
    stack.push(m_root, 0.0);
    while (!stack.empty()) {
        Pending p = stack.pop();
        const Node& node = m_nodes[p.id];
        float inherited = static_cast<float>(p.t);  // growth of the ancestors above
        float merged = Aabb::merged(node.box, box).halfArea();
        float cost = merged + inherited;
        if (cost < bestCost) {
            best = p.id;
            bestCost = cost;
        }
        // Choosing anything beneath this node would also enlarge this node's box, so its growth
        // joins the inherited cost.
        float below = inherited + merged - node.box.halfArea();
        // A merged box is never smaller than the new leaf. With 2 inherited, a node of 10 that
        // merges to 13 and a leaf of 4, below is 5 and no descendant can cost less than 9.
        if (node.isLeaf() || leafArea + below >= bestCost) continue;
        stack.push(node.child2, below);
        stack.push(node.child1, below);
    }
    return best;
}

void AabbTree::insertLeaf(ProxyId leaf) {
    if (m_root == kNullProxy) {
        m_root = leaf;
        m_nodes[leaf].parent = kNullProxy;
        return;
    }
    ProxyId sibling = chooseSibling(m_nodes[leaf].box);
    ProxyId oldParent = m_nodes[sibling].parent;
    ProxyId parent = allocateNode();
    // Taken after allocateNode(), which may move all nodes.
    Node& p = m_nodes[parent];
    p.parent = oldParent;
    p.box = Aabb::merged(m_nodes[sibling].box, m_nodes[leaf].box);
    p.height = m_nodes[sibling].height + 1;
    p.child1 = sibling;
    p.child2 = leaf;
    m_nodes[sibling].parent = parent;
    m_nodes[leaf].parent = parent;
    if (oldParent == kNullProxy) {
        m_root = parent;
    } else {
        replaceChild(oldParent, sibling, parent);
    }
    // Starts at the new parent, because pairing a leaf with a tall subtree can leave that node
    // itself unbalanced.
    refitUpward(m_nodes[leaf].parent);
}

// Puts the leaf's sibling in the place of their shared parent, which is freed. The leaf's own slot
// survives, for moveProxy() to reinsert or destroyProxy() to free.
void AabbTree::removeLeaf(ProxyId leaf) {
    if (leaf == m_root) {
        m_root = kNullProxy;
        return;
    }
    ProxyId parent = m_nodes[leaf].parent;
    ProxyId grand = m_nodes[parent].parent;
    ProxyId sibling = m_nodes[parent].child1 == leaf ? m_nodes[parent].child2 : m_nodes[parent].child1;
    m_nodes[sibling].parent = grand;
    // The parent's links are wiped here, so the grandparent and sibling had to be read first.
    freeNode(parent);
    m_nodes[leaf].parent = kNullProxy;
    if (grand == kNullProxy) {
        m_root = sibling;
        return;
    }
    replaceChild(grand, parent, sibling);
    refitUpward(grand);
}

void AabbTree::replaceChild(ProxyId parent, ProxyId oldChild, ProxyId newChild) {
    if (m_nodes[parent].child1 == oldChild) {
        m_nodes[parent].child1 = newChild;
    } else {
        m_nodes[parent].child2 = newChild;
    }
}

void AabbTree::refitUpward(ProxyId from) {
    for (ProxyId index = from; index != kNullProxy; index = m_nodes[index].parent) {
        // A rotation puts another node on top, and the climb must continue from that one.
        index = balance(index);
        Node& node = m_nodes[index];
        node.height = 1 + std::max(m_nodes[node.child1].height, m_nodes[node.child2].height);
        node.box = Aabb::merged(m_nodes[node.child1].box, m_nodes[node.child2].box);
    }
}

// Allows the children's heights to differ by one. Heights of 3 and 1 give a skew of -2, so child1
// is lifted.
ProxyId AabbTree::balance(ProxyId a) {
    const Node& node = m_nodes[a];
    if (node.isLeaf() || node.height < 2) return a;
    int skew = m_nodes[node.child2].height - m_nodes[node.child1].height;
    if (skew > 1) return rotateUp(a, node.child2, node.child1);
    if (skew < -1) return rotateUp(a, node.child1, node.child2);
    return a;
}

// Lifts child `up` of `a` into a's place; a keeps `stay` and takes the lower of up's
// two children, up keeps the taller one.
ProxyId AabbTree::rotateUp(ProxyId a, ProxyId up, ProxyId stay) {
    ProxyId f = m_nodes[up].child1, g = m_nodes[up].child2;
    ProxyId taller = m_nodes[f].height > m_nodes[g].height ? f : g;
    ProxyId lower = taller == f ? g : f;
    ProxyId parent = m_nodes[a].parent;
    m_nodes[up].parent = parent;
    if (parent == kNullProxy) {
        m_root = up;
    } else {
        replaceChild(parent, a, up);
    }
    m_nodes[up].child1 = a;
    m_nodes[up].child2 = taller;
    m_nodes[a].parent = up;
    m_nodes[a].child1 = stay;
    m_nodes[a].child2 = lower;
    m_nodes[lower].parent = a;
    // a now lies beneath up, so its box and height must be recomputed first. If up had children of
    // heights 2 and 1 and stay has 1, a gets 2 and up gets 3, where a stood at 4 before.
    m_nodes[a].box = Aabb::merged(m_nodes[stay].box, m_nodes[lower].box);
    m_nodes[a].height = 1 + std::max(m_nodes[stay].height, m_nodes[lower].height);
    m_nodes[up].box = Aabb::merged(m_nodes[a].box, m_nodes[taller].box);
    m_nodes[up].height = 1 + std::max(m_nodes[a].height, m_nodes[taller].height);
    return up;
}

bool AabbTree::validate() const {
    int leaves = 0;
    if (m_root != kNullProxy && validateSubtree(m_root, kNullProxy, leaves) < 0) return false;
    int freeCount = 0;
    for (ProxyId id = m_freeList; id != kNullProxy; id = m_nodes[id].parent) {
        // The count limit ends the walk if the free list loops back on itself.
        if (m_nodes[id].height != -1 || ++freeCount > static_cast<int>(m_nodes.size())) return false;
    }
    // Every inner node has two children, so n leaves need n - 1 of them; together with the free
    // slots they must account for the whole vector.
    int internal = leaves > 0 ? leaves - 1 : 0;
    return leaves == m_proxyCount && leaves + internal + freeCount == static_cast<int>(m_nodes.size());
}

// Height of the subtree, or -1 on any broken invariant.
int AabbTree::validateSubtree(ProxyId id, ProxyId parent, int& leaves) const {
    const Node& node = m_nodes[id];
    if (node.parent != parent || node.height < 0) return -1;
    if (node.isLeaf()) {
        ++leaves;
        return node.child2 == kNullProxy && node.height == 0 ? 0 : -1;
    }
    int h1 = validateSubtree(node.child1, id, leaves);
    int h2 = validateSubtree(node.child2, id, leaves);
    if (h1 < 0 || h2 < 0 || node.height != 1 + std::max(h1, h2)) return -1;
    // Requires equality and not mere containment, so a box left too large after a change also
    // fails.
    bool encloses = node.box == Aabb::merged(m_nodes[node.child1].box, m_nodes[node.child2].box);
    return encloses ? node.height : -1;
}

}  // namespace qm
