/*
 * Lets code hold a pointer across frames: the raw address is paired with the object's shared life
 * token, and reads go through object(), which checks that token first.
 */
#pragma once

#include <memory>

#include "engine/core/object.h"

namespace qm {

// Non-owning handle that reads as none once its object is destroyed.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(Object* object) { reset(object); }

    // The token outlives the object, so it can still be read once object_ dangles.
    Object* object() const { return life_ && life_->alive ? object_ : nullptr; }
    void reset(Object* object = nullptr) {
        object_ = object;
        life_ = object ? object->lifeToken() : nullptr;
    }
    explicit operator bool() const { return object() != nullptr; }
    // Two handles whose objects are gone compare equal, both being none.
    bool operator==(const RefBase& other) const { return object() == other.object(); }

private:
    Object* object_ = nullptr;
    std::shared_ptr<LifeToken> life_;
};

template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : RefBase(object) {}
    Ref(T& object) : RefBase(&object) {}
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& other) : RefBase(other.get()) {}

    // The cast is unchecked, so the inherited reset(), which takes any Object, must be given a T
    // here.
    T* get() const { return static_cast<T*>(object()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }
    Ref& operator=(T* object) {
        reset(object);
        return *this;
    }
};

}  // namespace qm
