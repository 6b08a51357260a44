#pragma once

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vec3.h"
#include "engine/render/mat4.h"

namespace qm {

// An orthographic camera posed by its object. `orthographicSize` is half the view height in
// world units; the width follows the target's aspect. Projection is fully 3D, so a world
// turned about the vertical axis is seen edge-on as it turns. The main camera is the one on
// the object named "Main Camera".
class Camera final : public Component {
    QM_COMPONENT(Camera)

public:
    float orthographicSize = 5.0f;
    Color backgroundColor = Color::rgb8(18, 20, 46);
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Several cameras draw in ascending depth.
    float depth = 0.0f;

    void visitFields(FieldVisitor& v) override;
    void activeChanged(bool active) override;

    // The enabled camera on the active object named "Main Camera", or null.
    static Camera* main(World& world);

    // Size in pixels of what the camera renders to; the renderer keeps it current.
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    void setPixelSize(int width, int height);
    float aspect() const { return static_cast<float>(pixelWidth_) / static_cast<float>(pixelHeight_); }

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    Mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }

    // Viewport: (0, 0) bottom left to (1, 1) top right, z the distance along the view axis.
    Vec3 worldToViewportPoint(Vec3 p) const;
    Vec3 viewportToWorldPoint(Vec3 p) const;
    // Screen: pixels from the bottom left, z the distance along the view axis.
    Vec3 worldToScreenPoint(Vec3 p) const;
    Vec3 screenToWorldPoint(Vec3 p) const;
    // Half extents of the view in world units.
    float halfWidth() const { return orthographicSize * aspect(); }

private:
    int pixelWidth_ = 1280;
    int pixelHeight_ = 720;
};

}  // namespace qm
