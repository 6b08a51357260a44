#include "engine/core/object.h"

namespace qm {

namespace {
std::uint64_t nextInstanceId() {
    // Ids only need to be unique and increasing; one counter per process serves every world.
    static std::uint64_t counter = 0;
    return ++counter;
}
}  // namespace

Object::Object() : life_(std::make_shared<LifeToken>()), instanceId_(nextInstanceId()) {}

Object::~Object() { life_->alive = false; }

}  // namespace qm
