#pragma once

// The door a path mover carries (a child named "door"): opened every step while a mover
// that stops after its end node rests on its last node. The elevator door implements it.
class PathEndDoor {
public:
    virtual ~PathEndDoor() = default;
    virtual void opentheDoor() = 0;
};
