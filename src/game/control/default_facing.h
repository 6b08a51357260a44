#pragma once

// What the controller turns back to its default facing when it spawns and resets the
// character. The sprite animator implements it; the controller finds it among the body's
// children without including the presentation that sits above it.
class DefaultFacing {
public:
    // Faces right again.
    virtual void SetDefaultDirection() = 0;

protected:
    ~DefaultFacing() = default;
};
