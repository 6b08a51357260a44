/*
 * Turns the camera's pose and lens into matrices and converts points between world, viewport and
 * pixels. Screen functions are the viewport ones scaled by the pixel size, so a correct
 * setPixelSize has to come first.
 */
#include "engine/render/camera.h"

#include "engine/core/active_list.h"
#include "engine/core/world.h"
#include "engine/data/field_visitor.h"

namespace qm {

void Camera::visitFields(FieldVisitor& v) {
    v.field("orthographicSize", orthographicSize, "half the view height in world units");
    v.field("backgroundColor", backgroundColor);
    v.field("nearClipPlane", nearClipPlane);
    v.field("farClipPlane", farClipPlane);
    v.field("depth", depth, "cameras draw in ascending depth");
}

void Camera::activeChanged(bool active) { ActiveList<Camera>::of(world()).set(*this, active); }

// Cameras enter the list through activeChanged. With several of that name, the first in the list's
// sorted order wins.
Camera* Camera::main(World& world) {
    for (Camera* cam : ActiveList<Camera>::of(world).sorted())
        if (cam->gameObject().name() == "Main Camera") return cam;
    return nullptr;
}

// Sizes below 1 become 1, because aspect() and screenToWorldPoint divide by them.
void Camera::setPixelSize(int width, int height) {
    pixelWidth_ = width > 0 ? width : 1;
    pixelHeight_ = height > 0 ? height : 1;
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // Scale never affects what a camera sees.
    return Mat4::trs(t.position(), t.rotation(), Vec3::one()).inverse();
}

// The floor keeps a zero or negative size from giving a singular or mirrored matrix. Size 5 at
// 1280 x 720 gives a half width of about 8.89.
Mat4 Camera::projectionMatrix() const {
    float size = orthographicSize > 1e-4f ? orthographicSize : 1e-4f;
    return Mat4::orthographic(size * aspect(), size, nearClipPlane, farClipPlane);
}

// z comes from view space, not from ndc, so viewportToWorldPoint can take the result back.
Vec3 Camera::worldToViewportPoint(Vec3 p) const {
    Vec3 view = viewMatrix().transformPoint(p);
    Vec3 ndc = projectionMatrix().transformPoint(view);
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, view.z};
}

// Undoes the projection by plain scaling: at size 5 and 1280 x 720, x = 0.75 lies 4.44 units right
// of the centre.
Vec3 Camera::viewportToWorldPoint(Vec3 p) const {
    float size = orthographicSize;
    Vec3 view{(p.x * 2.0f - 1.0f) * size * aspect(), (p.y * 2.0f - 1.0f) * size, p.z};
    const Transform& t = transform();
    return Mat4::trs(t.position(), t.rotation(), Vec3::one()).transformPoint(view);
}

Vec3 Camera::worldToScreenPoint(Vec3 p) const {
    Vec3 v = worldToViewportPoint(p);
    return {v.x * pixelWidth_, v.y * pixelHeight_, v.z};
}

Vec3 Camera::screenToWorldPoint(Vec3 p) const {
    return viewportToWorldPoint({p.x / pixelWidth_, p.y / pixelHeight_, p.z});
}

}  // namespace qm
