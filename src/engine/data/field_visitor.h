#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/data/enum_info.h"
#include "engine/data/layer_mask.h"
#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/math/rect.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace qm {

class FieldVisitor;
class AnimationCurve;
class Gradient;

// What a handle field may point at.
struct RefTypeInfo {
    const char* typeName;                      // e.g. "GameObject", "Transform", "ControlledCapsuleCollider"
    bool (*accepts)(Object*);                  // does this object fit the field's type?
    Object* (*fromGameObject)(GameObject&);    // the object, or its first component of the type
};

// Element access for a list field.
class ArrayAccess {
public:
    virtual ~ArrayAccess() = default;
    virtual std::size_t size() const = 0;
    virtual void resize(std::size_t n) = 0;
    virtual void visitElement(std::size_t index, FieldVisitor& visitor) = 0;
};

// Nested plain record (an input element, a path node...): anything with visitFields.
class RecordAccess {
public:
    virtual ~RecordAccess() = default;
    virtual void visit(FieldVisitor& visitor) = 0;
};

// The values a whole-number field may take. Data outside them is a problem and the field
// keeps its value; a count that sizes memory (particles) says how far it may go.
struct IntRange {
    int min;
    int max;
};

template <class R>
concept VisitableRecord = requires(R& r, FieldVisitor& v) { r.visitFields(v); };

// Walks the fields a component (or record) declares once, by name. The same walk serves
// loading from data files, copying (instantiate) and the debug inspector.
// A null name means "the value itself" (a list element).
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    void field(const char* name, bool& v, const char* tip = nullptr) { onBool(name, v, tip); }
    void field(const char* name, int& v, const char* tip = nullptr) { onInt(name, v, tip); }
    void field(const char* name, int& v, IntRange range, const char* tip = nullptr) { onIntInRange(name, v, range, tip); }
    void field(const char* name, float& v, const char* tip = nullptr) { onFloat(name, v, tip); }
    void field(const char* name, std::string& v, const char* tip = nullptr) { onString(name, v, tip); }
    void field(const char* name, Vec2& v, const char* tip = nullptr) { onVec2(name, v, tip); }
    void field(const char* name, Vec3& v, const char* tip = nullptr) { onVec3(name, v, tip); }
    void field(const char* name, Quat& v, const char* tip = nullptr) { onQuat(name, v, tip); }
    void field(const char* name, Color& v, const char* tip = nullptr) { onColor(name, v, tip); }
    void field(const char* name, Rect& v, const char* tip = nullptr) { onRect(name, v, tip); }
    void field(const char* name, LayerMask& v, const char* tip = nullptr) { onLayerMask(name, v, tip); }
    void field(const char* name, AnimationCurve& v, const char* tip = nullptr) { onCurve(name, v, tip); }
    void field(const char* name, Gradient& v, const char* tip = nullptr) { onGradient(name, v, tip); }

    template <class E>
        requires std::is_enum_v<E>
    void field(const char* name, E& v, const char* tip = nullptr) {
        int raw = static_cast<int>(v);
        onEnum(name, raw, qmEnumInfo(static_cast<E*>(nullptr)), tip);
        v = static_cast<E>(raw);
    }

    template <class T>
    void field(const char* name, Ref<T>& v, const char* tip = nullptr) {
        static const RefTypeInfo info{refTypeName<T>(), &acceptsAs<T>, &fromObject<T>};
        onRef(name, v, info, tip);
    }

    template <VisitableRecord R>
    void field(const char* name, R& record, const char* tip = nullptr) {
        struct Access final : RecordAccess {
            R& r;
            explicit Access(R& rr) : r(rr) {}
            void visit(FieldVisitor& visitor) override { r.visitFields(visitor); }
        } access(record);
        onRecord(name, access, tip);
    }

    template <class T>
    void field(const char* name, std::vector<T>& list, const char* tip = nullptr) {
        struct Access final : ArrayAccess {
            std::vector<T>& l;
            explicit Access(std::vector<T>& ll) : l(ll) {}
            std::size_t size() const override { return l.size(); }
            void resize(std::size_t n) override { l.resize(n); }
            void visitElement(std::size_t i, FieldVisitor& visitor) override {
                if constexpr (std::is_same_v<T, bool>) {
                    bool b = l[i];
                    visitor.field(nullptr, b);
                    l[i] = b;
                } else {
                    visitor.field(nullptr, l[i]);
                }
            }
        } access(list);
        onArray(name, access, tip);
    }

    // Section header shown by the inspector; ignored by loading and copying.
    virtual void header(const char* /*text*/) {}

protected:
    virtual void onBool(const char* name, bool& v, const char* tip) = 0;
    virtual void onInt(const char* name, int& v, const char* tip) = 0;
    // Visitors that do not read data (copying, the inspector) keep the value within range.
    virtual void onIntInRange(const char* name, int& v, IntRange range, const char* tip) {
        onInt(name, v, tip);
        v = v < range.min ? range.min : v > range.max ? range.max : v;
    }
    virtual void onFloat(const char* name, float& v, const char* tip) = 0;
    virtual void onString(const char* name, std::string& v, const char* tip) = 0;
    virtual void onVec2(const char* name, Vec2& v, const char* tip) = 0;
    virtual void onVec3(const char* name, Vec3& v, const char* tip) = 0;
    virtual void onQuat(const char* name, Quat& v, const char* tip) = 0;
    virtual void onColor(const char* name, Color& v, const char* tip) = 0;
    virtual void onRect(const char* name, Rect& v, const char* tip) = 0;
    virtual void onLayerMask(const char* name, LayerMask& v, const char* tip) = 0;
    virtual void onCurve(const char* name, AnimationCurve& v, const char* tip) = 0;
    virtual void onGradient(const char* name, Gradient& v, const char* tip) = 0;
    virtual void onEnum(const char* name, int& v, const EnumInfo& info, const char* tip) = 0;
    virtual void onRef(const char* name, RefBase& v, const RefTypeInfo& info, const char* tip) = 0;
    virtual void onRecord(const char* name, RecordAccess& record, const char* tip) = 0;
    virtual void onArray(const char* name, ArrayAccess& array, const char* tip) = 0;

private:
    template <class T>
    static const char* refTypeName() {
        if constexpr (std::is_same_v<T, GameObject>)
            return "GameObject";
        else
            return T::kTypeName;
    }
    template <class T>
    static bool acceptsAs(Object* o) {
        return dynamic_cast<T*>(o) != nullptr;
    }
    template <class T>
    static Object* fromObject(GameObject& go) {
        if constexpr (std::is_same_v<T, GameObject>)
            return &go;
        else
            return go.getComponent<T>();
    }
};

}  // namespace qm
