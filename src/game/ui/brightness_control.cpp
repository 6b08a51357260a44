#include "game/ui/brightness_control.h"

#include <cstring>

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/render/camera.h"

namespace {

// Writes one float field by name and leaves every other field alone.
class FloatFieldWriter final : public qm::FieldVisitor {
public:
    FloatFieldWriter(const char* name, float value) : name_(name), value_(value) {}
    bool written() const { return written_; }

protected:
    void onFloat(const char* name, float& v, const char*) override {
        if (name && std::strcmp(name, name_) == 0) {
            v = value_;
            written_ = true;
        }
    }
    void onBool(const char*, bool&, const char*) override {}
    void onInt(const char*, int&, const char*) override {}
    void onString(const char*, std::string&, const char*) override {}
    void onVec2(const char*, qm::Vec2&, const char*) override {}
    void onVec3(const char*, qm::Vec3&, const char*) override {}
    void onQuat(const char*, qm::Quat&, const char*) override {}
    void onColor(const char*, qm::Color&, const char*) override {}
    void onRect(const char*, qm::Rect&, const char*) override {}
    void onLayerMask(const char*, qm::LayerMask&, const char*) override {}
    void onCurve(const char*, qm::AnimationCurve&, const char*) override {}
    void onGradient(const char*, qm::Gradient&, const char*) override {}
    void onEnum(const char*, int&, const qm::EnumInfo&, const char*) override {}
    void onRef(const char*, qm::RefBase&, const qm::RefTypeInfo&, const char*) override {}
    void onRecord(const char*, qm::RecordAccess&, const char*) override {}
    void onArray(const char*, qm::ArrayAccess&, const char*) override {}

private:
    const char* name_;
    float value_;
    bool written_ = false;
};

}  // namespace

bool BrightnessControl::apply(qm::World& world, float brightness) {
    qm::Camera* camera = qm::Camera::main(world);
    qm::Component* pass = camera ? camera->gameObject().getComponentByTypeName(kPassType) : nullptr;
    if (!pass) return false;
    FloatFieldWriter writer(kField, brightness);
    pass->visitFields(writer);
    return writer.written();
}
