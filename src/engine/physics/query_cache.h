#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/physics/geometry/aabb.h"
#include "engine/physics/narrowphase.h"

namespace qm {

// Remembers recent casts so that the same cast asked again, while nothing it could meet
// has changed, is answered without the broadphase and the narrowphase. A character asks
// many casts twice or more within one step (its context is refreshed after every move,
// and a move often changes nothing).
//
// An entry keeps every proxy whose bounds the sweep reaches, in collider creation order,
// with the narrowphase result worked out on first need. What filters per query (layer
// mask, triggers, a proxy being live) is applied by the caller each time, so one entry
// serves every mask. The physics world logs each change of a proxy's bounds, shape, layer
// or body with the old and new bounds; an entry stays valid while no change since it was
// filled touches its swept box on a layer the asking mask contains.
class QueryCache {
public:
    enum class Kind : std::uint8_t { Ray, Sphere, Capsule };
    // The cast's arguments, bit for bit (unused ones zero).
    using Key = std::array<float, 12>;

    struct Candidate {
        int proxy = -1;
        std::uint64_t order = 0;  // the collider's creation sequence, to tell a reused slot
        enum class State : std::uint8_t { Unknown, Miss, Hit } state = State::Unknown;
        narrowphase::CastHit hit;
    };
    struct Entry {
        Kind kind = Kind::Ray;
        Key key{};
        std::uint64_t generation = 0;
        Aabb reach;
        std::vector<Candidate> candidates;
        bool used = false;
    };

    // A valid entry for the cast, or null.
    Entry* find(Kind kind, const Key& key, std::uint32_t layerMask);
    // The slot to fill for a new cast (candidates cleared), stamped with this generation.
    Entry& fill(Kind kind, const Key& key, const Aabb& reach);

    // A proxy changed: `box` covers its old and new bounds, `layers` its old and new layer
    // bits. Non-finite bounds count as touching everything.
    void noteChange(const Aabb& box, std::uint32_t layers);

private:
    static constexpr std::size_t kEntries = 32;
    // Changes kept; more since an entry was filled and the entry is dropped unchecked.
    static constexpr std::size_t kChanges = 64;

    struct Change {
        std::uint64_t generation;
        Aabb box;
        std::uint32_t layers;
        bool everywhere;
    };

    bool stillValid(const Entry& entry, std::uint32_t layerMask) const;

    std::array<Entry, kEntries> entries_;
    std::size_t next_ = 0;
    std::vector<Change> changes_;  // oldest first, at most kChanges
    std::uint64_t generation_ = 1;
    std::uint64_t base_ = 1;  // entries older than this are stale (the log was trimmed)
};

}  // namespace qm
