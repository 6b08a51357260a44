#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace qm {

class Transform;
class World;

// A scene object: name, tag, layer, active flag, a transform and owned components.
// Only the world creates and destroys them.
class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() const { return *transform_; }
    World& world() const { return *world_; }
    // The scene this object belongs to (its root's scene).
    int sceneHandle() const;
    // Path from the scene root, "Player/Sprite".
    std::string path() const;

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        return static_cast<T&>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component& addComponent(std::unique_ptr<Component> component);

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (T* t = as<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (T* t = as<T>(c.get())) out.push_back(t);
        return out;
    }
    // `c` as a T, or null. A final component class is told by its type alone (its type
    // name first, then its type), which costs far less than a dynamic_cast.
    template <class T>
    static T* as(Component* c) {
        if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T> && requires { T::kTypeName; }) {
            if (c->typeName() != T::kTypeName || typeid(*c) != typeid(T)) return nullptr;
            return static_cast<T*>(c);
        } else {
            return dynamic_cast<T*>(c);
        }
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent(bool includeInactive = false) const;

    Component* getComponentByTypeName(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    int scene_ = 0;
    std::size_t worldSlot_ = 0;  // place in the world's object list
    int rootSlot_ = -1;          // place in the world's root list while a root
    bool dying_ = false;         // in the destruction batch being carried out
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;  // [0] is the transform
};

// Hierarchy access for the templates above, so this header needs no complete Transform.
const std::vector<Transform*>& childrenOf(const GameObject& go);
GameObject& gameObjectOf(const Transform& t);
const Transform* parentOf(const Transform& t);

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Transform* child : childrenOf(*this))
        if (T* t = gameObjectOf(*child).template getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : getComponents<T>()) out.push_back(t);
    for (Transform* child : childrenOf(*this)) {
        auto sub = gameObjectOf(*child).template getComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* GameObject::getComponentInParent(bool includeInactive) const {
    for (const Transform* t = transform_; t; t = parentOf(*t)) {
        const GameObject& go = gameObjectOf(*t);
        if (!includeInactive && !go.activeInHierarchy()) continue;
        if (T* c = go.getComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return gameObject_->getComponent<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return gameObject_->getComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::getComponentInParent() const {
    return gameObject_->getComponentInParent<T>();
}

}  // namespace qm

#include "engine/core/transform.h"
