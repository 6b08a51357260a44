#pragma once

#include <string>
#include <vector>

#include "engine/render/procedural/pixel_canvas.h"

namespace qm {

// One drawn pose of the moth: body lean and squash, wing raise, limb angles (degrees from
// straight down, positive towards the facing side), and the small effects around it.
struct MothPose {
    float tilt = 0.0f;             // body lean, positive leans back
    Vec2 squash{1.0f, 1.0f};       // body scale
    Vec2 offset{0.0f, 0.0f};       // body centre shift in pixels
    float wingRaise = 12.0f;       // 0 folded along the back, 90 straight back, 160 up
    float farWingRaise = 8.0f;
    float wingLength = 1.0f;
    float legNear[2] = {4.0f, -6.0f};
    float legFar[2] = {-4.0f, -4.0f};
    float armNear[2] = {20.0f, 30.0f};
    float armFar[2] = {10.0f, 30.0f};
    float antennaSweep = 0.0f;     // positive sweeps the antennae back
    float tailLift = 0.0f;         // degrees the quill swings up
    float armLength = 1.0f;        // forelegs reach farther when hanging or climbing
    float eyeOpen = 1.0f;
    bool backView = false;         // seen from behind (ladders, nets)
    bool speedLines = false;
    bool bubbles = false;
    bool jetpack = false;
    bool dust = false;
    float phase = 0.0f;            // 0..1 through the clip, for effects
};

// The player character: a small night moth, capsule-bodied (about 0.5 x 2 units at 128
// pixels per unit), facing right, feet at the bottom centre of a 256 x 288 frame.
class CharacterArt {
public:
    static constexpr int kFrameWidth = 256;
    static constexpr int kFrameHeight = 288;
    static constexpr float kPixelsPerUnit = 128.0f;
    static constexpr float kFeetY = 14.0f;  // pixels above the frame's bottom edge

    struct Clip {
        std::string name;
        float framesPerSecond = 8.0f;
        std::vector<MothPose> poses;
    };

    // Every animation state the controllers report, in a fixed order.
    static std::vector<Clip> clips();
    static void draw(PixelCanvas& canvas, const MothPose& pose);
};

}  // namespace qm
