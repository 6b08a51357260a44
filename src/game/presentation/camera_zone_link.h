#pragma once

#include "engine/core/ref.h"

namespace qm {
class Collider;
class GameObject;
class World;
}  // namespace qm

class BasicCameraTracker;

// What the camera zones share: the object named "Main Camera" with its tracker, looked up
// once, and the test for bodies they react to (those on the player layer).
class CameraZoneLink {
public:
    static constexpr int kPlayerLayer = 31;

    void Find(qm::World& a_World);
    // Both the camera object and its tracker exist.
    bool Found() const { return m_Camera && m_Tracker; }
    qm::GameObject* Camera() const;
    BasicCameraTracker* Tracker() const;

    static bool IsPlayerBody(const qm::Collider& a_Other);

private:
    qm::Ref<qm::GameObject> m_Camera;
    qm::Ref<BasicCameraTracker> m_Tracker;
};
