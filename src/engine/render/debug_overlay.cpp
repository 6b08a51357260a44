/*
 * Measures frame and physics time, shows the figures in an ImGui window and outlines colliders
 * through DebugDraw. The timing relies on the hook order: frameBegin resets the counters,
 * afterPhysicsStep adds to them once per step, and frameEnd folds the sum into the average that
 * draw prints. The window has its own visible flag, while the outlines follow the one kept in
 * DebugDraw.
 */
#include "engine/render/debug_overlay.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "engine/core/active_list.h"
#include "engine/core/world.h"
#include "engine/input/on_screen_joystick.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/debug_draw.h"
#include "engine/render/gui.h"
#include "engine/render/quality_settings.h"
#include "engine/render/renderer.h"

namespace qm {

DebugOverlay& DebugOverlay::of(World& world) {
    if (auto* o = world.system<DebugOverlay>()) return *o;
    return world.addSystem(std::make_unique<DebugOverlay>(world));
}

// The source captures this and DebugDraw offers no way to remove it, so the overlay has to exist
// for as long as sources are run.
DebugOverlay::DebugOverlay(World& world) : world_(world) {
    DebugDraw::of(world).addSource([this](DebugDraw& d) { addColliderOutlines(d); });
}

// Ids start at 1 and rise, so removing a section does not free its id for a later one.
int DebugOverlay::addSection(std::string name, std::function<void()> draw) {
    int id = nextId_++;
    sections_.push_back({id, std::move(name), std::move(draw)});
    return id;
}

// An id that is not in the list is ignored.
void DebugOverlay::removeSection(int id) {
    sections_.erase(std::remove_if(sections_.begin(), sections_.end(), [id](const Section& s) { return s.id == id; }),
                    sections_.end());
}

bool DebugOverlay::shapesVisible() const { return DebugDraw::of(world_).visible(); }

void DebugOverlay::toggleShapes() {
    DebugDraw& d = DebugDraw::of(world_);
    d.setVisible(!d.visible());
}

void DebugOverlay::frameBegin(World& world) {
    // Smoothed, so the figures stay readable when frames alternate between 0 and 2 steps.
    frameMs_ += (world.time().unscaledDeltaTime() * 1000.0 - frameMs_) * 0.1;
    // The first physics step of the frame is timed from here, later ones from the end of the step
    // before.
    mark_ = Clock::now();
    physicsAccum_ = 0.0;
    stepsThisFrame_ = 0;
}

void DebugOverlay::afterPhysicsStep(World&) {
    // From the frame start (or the previous step's end) to this step's end: the
    // components' step, the physics stage and the step's routines.
    auto now = Clock::now();
    physicsAccum_ += std::chrono::duration<double, std::milli>(now - mark_).count();
    mark_ = now;
    ++stepsThisFrame_;
}

// A frame without steps feeds in 0, which makes this an average per frame and not per step: frames
// alternating between 0 and 4 ms settle around 2.
void DebugOverlay::frameEnd(World&) {
    physicsMs_ += (physicsAccum_ - physicsMs_) * 0.1;
    stepsLastFrame_ = stepsThisFrame_;
}

void DebugOverlay::addColliderOutlines(DebugDraw& d) {
    const Color solid(0.35f, 1.0f, 0.55f, 0.9f);
    const Color trigger(1.0f, 0.85f, 0.3f, 0.9f);
    for (Component* c : world_.components()) {
        auto* col = dynamic_cast<Collider*>(c);
        if (!col || !col->isActiveAndEnabled()) continue;
        Color color = col->isTrigger ? trigger : solid;
        const Transform& t = col->transform();
        if (auto* box = dynamic_cast<BoxCollider*>(col)) {
            // The size is scaled here, so the corners below need rotation alone. Size (1, 3, 1)
            // under scale (2, 1, 1) gives half extents (1, 1.5, 0.5). The outline is the box's
            // cross-section at its centre depth, which narrows as the object turns about the
            // vertical axis.
            Vec3 h = Vec3::scale(box->size(), t.lossyScale()) * 0.5f;
            Vec3 c0 = t.transformPoint(box->center());
            Quat r = t.rotation();
            Vec3 p[4] = {c0 + r * Vec3{-h.x, -h.y, 0}, c0 + r * Vec3{h.x, -h.y, 0}, c0 + r * Vec3{h.x, h.y, 0},
                         c0 + r * Vec3{-h.x, h.y, 0}};
            for (int i = 0; i < 4; ++i) d.line(p[i], p[(i + 1) % 4], color);
        } else if (auto* sphere = dynamic_cast<SphereCollider*>(col)) {
            Vec3 s = t.lossyScale();
            // A sphere stays round under uneven scale by taking the largest factor: radius 0.5
            // under (1, -3, 2) is drawn as 1.5.
            float k = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
            d.circle(t.transformPoint(sphere->center()), sphere->radius() * k, color);
        } else if (auto* cap = dynamic_cast<CapsuleCollider*>(col)) {
            Vec3 s = t.lossyScale();
            int axis = cap->direction();
            // Height follows the scale along the capsule's axis, radius the larger of the other
            // two. Height includes the caps, so half is the distance from the centre to a cap's
            // centre: height 2, radius 0.5 and scale (1, 2, 1) along y give 1.5. A capsule shorter
            // than its two caps gets 0 and shows as a circle.
            float axisScale = std::fabs(s[axis]);
            float cross = std::max(std::fabs(s[(axis + 1) % 3]), std::fabs(s[(axis + 2) % 3]));
            float r = cap->radius() * cross;
            float half = std::max(0.0f, cap->height() * axisScale * 0.5f - r);
            Vec3 dir{};
            dir[axis] = 1.0f;
            dir = t.rotation() * dir;
            Vec3 c0 = t.transformPoint(cap->center());
            Vec3 a = c0 - dir * half, b = c0 + dir * half;
            d.circle(a, r, color, 0.0f, 16);
            d.circle(b, r, color, 0.0f, 16);
            // Perpendicular to both the axis and the forward direction, so the two side lines
            // touch the cap circles at their widest.
            Vec3 side = Vec3::cross(dir, Vec3::forward()).normalized() * r;
            d.line(a + side, b + side, color);
            d.line(a - side, b - side, color);
        }
    }
}

void DebugOverlay::draw(World& world) {
    // ImGui calls need a frame in progress, hence the check on Gui as well as on the flag.
    if (!visible_ || !Gui::active()) return;
    // Applies the first time the window appears, so a position the user drags it to is kept.
    ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.78f);
    if (ImGui::Begin("Debug (F1)", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
        // The average is 0 until a frame has been timed, which would divide by zero.
        double fps = frameMs_ > 0.0 ? 1000.0 / frameMs_ : 0.0;
        ImGui::Text("frame %.2f ms (%.0f fps)", frameMs_, fps);
        ImGui::Text("physics %.3f ms per frame, %d step(s) last frame", physicsMs_, stepsLastFrame_);
        auto* physics = world.system<PhysicsWorld>();
        ImGui::Text("objects %zu, colliders %zu", world.objectCount(), physics ? physics->colliderCount() : 0u);
        if (auto* r = world.system<Renderer>())
            ImGui::Text("draws %d, screen %d x %d", r->drawItemsLastFrame(), r->screenWidth(), r->screenHeight());
        QualitySettings& q = QualitySettings::of(world);
        ImGui::Text("quality %d (%s)", q.level(), QualitySettings::levelName(q.level()));
        for (OnScreenJoystick* j : ActiveList<OnScreenJoystick>::of(world).sorted()) {
            Vec2 v = j->vector();
            ImGui::Text("joystick %s (%.2f, %.2f)%s", j->gameObject().name().c_str(), v.x, v.y,
                        j->engaged() ? " dragged" : "");
        }
        ImGui::TextDisabled("F2: collider outlines and rays %s", shapesVisible() ? "on" : "off");
        // A section's draw must not add or remove sections, since that would change the vector
        // under this loop. The name doubles as the ImGui id of the header, so names should differ.
        for (const Section& s : sections_) {
            if (ImGui::CollapsingHeader(s.name.c_str(), ImGuiTreeNodeFlags_DefaultOpen) && s.draw) s.draw();
        }
    }
    // ImGui requires End after Begin even when Begin returns false, so it stays outside the if.
    ImGui::End();
}

}  // namespace qm
