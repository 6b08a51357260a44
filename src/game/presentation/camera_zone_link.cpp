/*
 * Resolves the camera object by name and then its tracker; without a camera the tracker is null as
 * well, so callers check Found before they dereference Tracker.
 */
#include "game/presentation/camera_zone_link.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/presentation/basic_camera_tracker.h"

void CameraZoneLink::Find(qm::World& a_World) {
    m_Camera = a_World.find("Main Camera");
    m_Tracker = m_Camera ? m_Camera->getComponent<BasicCameraTracker>() : nullptr;
}

bool CameraZoneLink::IsPlayerBody(const qm::Collider& a_Other) { return a_Other.gameObject().layer() == kPlayerLayer; }

qm::GameObject* CameraZoneLink::Camera() const { return m_Camera.get(); }

BasicCameraTracker* CameraZoneLink::Tracker() const { return m_Tracker.get(); }
