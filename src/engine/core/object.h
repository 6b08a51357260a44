#pragma once

#include <cstdint>
#include <memory>

namespace qm {

// Shared between an object and every handle to it; cleared when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

// Base of everything a handle can point at: scene objects and components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique within the process, increasing in creation order.
    std::uint64_t instanceId() const { return instanceId_; }
    const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }
    // True once destroy() was asked for; the object lives until the end of the frame.
    bool isMarkedForDestruction() const { return markedForDestruction_; }

private:
    friend class World;
    std::shared_ptr<LifeToken> life_;
    std::uint64_t instanceId_;
    bool markedForDestruction_ = false;
};

}  // namespace qm
