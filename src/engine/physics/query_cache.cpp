/*
 * Reuses cast results by matching entries against a log of collider changes. A shared generation
 * counter links the two: noteChange advances it, and fill stamps it on an entry. find then returns
 * an entry only if no later logged change could affect it.
 */
#include "engine/physics/query_cache.h"

#include <cstring>

namespace qm {

QueryCache::Entry* QueryCache::find(Kind kind, const Key& key, std::uint32_t layerMask) {
    for (Entry& e : entries_) {
        // Bytes are compared, so 0.0 and -0.0 give different keys.
        if (!e.used || e.kind != kind || std::memcmp(e.key.data(), key.data(), sizeof(Key)) != 0) continue;
        return stillValid(e, layerMask) ? &e : nullptr;
    }
    return nullptr;
}

QueryCache::Entry& QueryCache::fill(Kind kind, const Key& key, const Aabb& reach) {
    // A stale entry for the same cast is replaced in place, so a key is never held twice.
    Entry* slot = nullptr;
    for (Entry& e : entries_)
        if (e.used && e.kind == kind && std::memcmp(e.key.data(), key.data(), sizeof(Key)) == 0) slot = &e;
    if (!slot) {
        slot = &entries_[next_];
        next_ = (next_ + 1) % kEntries;
    }
    slot->kind = kind;
    slot->key = key;
    slot->generation = generation_;
    slot->reach = reach;
    slot->candidates.clear();
    slot->used = true;
    return *slot;
}

void QueryCache::noteChange(const Aabb& box, std::uint32_t layers) {
    ++generation_;
    changes_.push_back({generation_, box, layers, !box.isValid()});
    if (changes_.size() > kChanges) {
        changes_.erase(changes_.begin(), changes_.begin() + kChanges / 2);
        // The 65th change, generation 66, drops generations 2 to 33 and sets base_ to 33; an entry
        // stamped 33 still finds every later change logged.
        base_ = changes_.front().generation - 1;
    }
}

bool QueryCache::stillValid(const Entry& entry, std::uint32_t layerMask) const {
    if (entry.generation < base_) return false;
    // Newest first, so the walk stops at the first change the entry already reflects.
    for (auto it = changes_.rbegin(); it != changes_.rend() && it->generation > entry.generation; ++it)
        if ((it->layers & layerMask) && (it->everywhere || it->box.overlaps(entry.reach))) return false;
    return true;
}

}  // namespace qm
