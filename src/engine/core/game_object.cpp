/*
 * Implements the parts of a scene object that need the world or the transform. The object owns its
 * components, while activation and the registration of added components go through the world.
 */
#include "engine/core/game_object.h"

#include "engine/core/world.h"

namespace qm {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {
    // Wired up by hand instead of through addComponent(), so the transform takes slot 0 and
    // componentAdded() is not called from here.
    auto transform = std::make_unique<Transform>();
    transform->gameObject_ = this;
    transform_ = transform.get();
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

const std::vector<Transform*>& childrenOf(const GameObject& go) { return go.transform().children(); }
GameObject& gameObjectOf(const Transform& t) { return t.gameObject(); }
const Transform* parentOf(const Transform& t) { return t.parent(); }

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) return;
    // Setting the same layer again returns before markMoved(), sparing a needless notification.
    if (layer_ == layer) return;
    layer_ = layer;
    // Layer changes alter which queries see the colliders: let the physics layer know.
    transform_->markMoved();
}

void GameObject::setActive(bool active) { world_->setActive(*this, active); }

// Reads the root's scene_, so a child's own value is not consulted.
int GameObject::sceneHandle() const { return transform_->root().gameObject().scene_; }

std::string GameObject::path() const {
    std::string out = name_;
    for (Transform* p = transform_->parent(); p; p = p->parent()) out = p->gameObject().name() + "/" + out;
    return out;
}

Component& GameObject::addComponent(std::unique_ptr<Component> component) {
    // Taken before the move, which leaves the pointer null. The owner is set before
    // componentAdded(), so the world receives a component whose accessors already work.
    Component& ref = *component;
    component->gameObject_ = this;
    components_.push_back(std::move(component));
    world_->componentAdded(ref);
    return ref;
}

// Compares the text of the exact type name; the first match in component order wins.
Component* GameObject::getComponentByTypeName(std::string_view typeName) const {
    for (const auto& c : components_)
        if (typeName == c->typeName()) return c.get();
    return nullptr;
}

}  // namespace qm
