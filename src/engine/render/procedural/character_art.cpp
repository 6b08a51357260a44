/*
 * Paints a moth on a pixel canvas from soft-edged shapes, and builds the animation clips as lists
 * of poses for it. A pose sets the body frame; wings, limbs and tail hang from it through child
 * frames, so tilting or moving the body carries them along. Canvas state is shared: each part sets
 * its own transform before painting and leaves it set. Later shapes cover earlier ones, so the
 * order of calls in the draw method decides what lies in front. Angles are in degrees, y points to
 * the head, and in side view the face looks towards positive x.
 */
#include "engine/render/procedural/character_art.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace qm {

namespace {

// A local drawing frame: origin on the canvas, rotation and scale.
struct Frame {
    Vec2 origin;
    float angle = 0.0f;
    Vec2 scale{1.0f, 1.0f};

    // Scales, then rotates, then moves to the origin. At 90 degrees and scale 1, the local point
    // (10, 0) lands 10 above the origin.
    Vec2 map(Vec2 p) const {
        float c = std::cos(angle * mathf::kDeg2Rad), s = std::sin(angle * mathf::kDeg2Rad);
        Vec2 q{p.x * scale.x, p.y * scale.y};
        return {origin.x + q.x * c - q.y * s, origin.y + q.x * s + q.y * c};
    }
    // The joint's position goes through this frame's scale, but the child starts at scale 1.
    // Squashing the body thus moves the joints without distorting limbs: under a squash of (1.12,
    // 0.6) a hip at (8, -74) sits at (8.96, -44.4), with its leg at full length.
    Frame child(Vec2 at, float addAngle) const { return {map(at), angle + addAngle, {1.0f, 1.0f}}; }
    void use(PixelCanvas& canvas) const { canvas.setTransform(origin, angle, scale); }
};

const Color kBodyTop = Color::rgb8(112, 86, 164);
const Color kBodyLow = Color::rgb8(52, 42, 100);
const Color kFur = Color::rgb8(226, 220, 246);
const Color kBelly = Color::rgb8(190, 172, 228);
const Color kWing = Color::rgb8(150, 128, 210);
const Color kWingEdge = Color::rgb8(78, 62, 138);
// The far wing and far limbs have darker tones than the near ones, which sets them back in depth.
const Color kWingFar = Color::rgb8(96, 80, 160);
const Color kVein = Color::rgb8(222, 214, 252, 150);
const Color kSpotRing = Color::rgb8(255, 204, 102);
const Color kSpotCore = Color::rgb8(62, 44, 108);
const Color kEye = Color::rgb8(255, 214, 110);
const Color kPupil = Color::rgb8(30, 20, 52);
const Color kLimb = Color::rgb8(40, 32, 72);
const Color kLimbFar = Color::rgb8(30, 24, 56);
const Color kQuill = Color::rgb8(36, 40, 84);
const Color kVane = Color::rgb8(206, 214, 250);
const Color kNib = Color::rgb8(255, 196, 90);

// At raise 0 the wing hangs down from the shoulder, 90 points it straight back and values towards
// 180 lift it overhead. `length` stretches it along its axis only; the width is fixed.
void wing(PixelCanvas& c, const Frame& shoulder, float raise, float length, bool far) {
    Frame w = shoulder.child({0, 0}, -raise);
    w.use(c);
    float L = 112.0f * length;
    float W = 50.0f;
    Color edge = far ? kWingFar * 0.8f : kWingEdge;
    // Keeps the rim opaque whatever the 0.8 factor did to its alpha.
    edge.a = 1.0f;
    Color body = far ? kWingFar : kWing;
    // forewing with a darker rim, then the smaller hindwing below it
    c.ellipse({-4, -L * 0.48f}, {W * 0.52f, L * 0.52f}, edge, 1.5f);
    // A slightly smaller shape over the edge colour leaves that colour showing as a rim; the
    // hindwing is built the same way.
    c.ellipse({-3, -L * 0.47f}, {W * 0.44f, L * 0.46f}, body, 1.5f);
    c.ellipse({10, -L * 0.78f}, {W * 0.32f, L * 0.24f}, edge, 1.5f);
    // The added 0.08 makes up for the 0.92 factor, so an opaque colour stays opaque: 0.92 + 0.08 =
    // 1. Other tints in this code use the same trick.
    c.ellipse({10, -L * 0.78f}, {W * 0.26f, L * 0.19f}, body * 0.92f + Color(0, 0, 0, 0.08f), 1.5f);
    // The far wing goes without veins, eyespot and dusting.
    if (far) return;
    // Three veins share a root and fan out to tips at x = -20, -4 and 12.
    for (int i = -1; i <= 1; ++i)
        c.curve({0, -6}, {i * 10.0f - 6.0f, -L * 0.45f}, {i * 16.0f - 4.0f, -L * 0.88f}, 1.4f, 0.6f, kVein);
    // The eyespot is stacked from large to small: a gold ring, a dark core, then a pale disc. The
    // last dark disc sits 3 units to the side and covers most of the pale one, leaving a crescent.
    c.circle({-4, -L * 0.56f}, 8.0f, kSpotRing.withAlpha(0.85f));
    c.circle({-4, -L * 0.56f}, 6.2f, kSpotCore.withAlpha(0.9f));
    c.circle({-6, -L * 0.54f}, 4.6f, Color(0.95f, 0.93f, 1.0f, 0.9f));
    c.circle({-3, -L * 0.55f}, 4.4f, kSpotCore.withAlpha(0.95f));
    // pale dusting along the leading edge
    c.curve({-W * 0.35f, -L * 0.2f}, {-W * 0.5f, -L * 0.55f}, {-W * 0.2f, -L * 0.9f}, 3.0f, 1.0f,
            Color(0.92f, 0.9f, 1.0f, 0.35f));
}

// Draws two segments from the joint, hanging down at angle 0 and swinging forward for positive
// angles in side view. The second angle is relative to the first segment: {70, -110} puts the
// lower one at -40. `angles` must hold two values.
void limb(PixelCanvas& c, const Frame& hip, const float angles[2], float l1, float l2, float r, Color color) {
    Frame h = hip.child({0, 0}, angles[0]);
    h.use(c);
    c.capsule({0, 0}, {0, -l1}, r + 1.0f, r, color);
    Frame k = h.child({0, -l1}, angles[1]);
    k.use(c);
    // Starts with the radius the upper segment ends with, so the joint shows no step.
    c.capsule({0, 0}, {0, -l2}, r, r * 0.75f, color);
    // The foot or hand is drawn in the lower segment's frame and turns with it.
    c.ellipse({3, -l2}, {r * 1.5f, r * 0.9f}, color);
}

// The back view has its own root and curve and ignores `lift`. In side view the tip lies behind
// the root, so a positive lift turns it downward: at 18 degrees it moves from (-96, -20) to about
// (-85, -49) relative to the root.
void tail(PixelCanvas& c, const Frame& body, float lift, bool backView) {
    Frame root = body.child(backView ? Vec2{0, -70} : Vec2{-16, -62}, backView ? 0.0f : lift);
    root.use(c);
    Vec2 a{0, 0};
    Vec2 ctrl = backView ? Vec2{30, -30} : Vec2{-40, -26};
    Vec2 b = backView ? Vec2{62, -44} : Vec2{-96, -20};
    // the vane: a long feather, then the dark shaft and the glowing nib
    for (int i = 0; i < 7; ++i) {
        // Steps t from 0.15 to 0.81, so the vane leaves both ends of the shaft bare.
        float t = 0.15f + i * 0.11f;
        float u = 1.0f - t;
        // A point on the quadratic Bezier through the same three points that the shaft is given
        // below; change one and the feather leaves its shaft.
        Vec2 p = a * (u * u) + ctrl * (2.0f * u * t) + b * (t * t);
        // Widest near the middle: about 8 at t = 0.15, 14 at 0.48 and 9 at 0.81.
        float r = 11.0f * std::sin(t * mathf::kPi) + 3.0f;
        c.ellipse(p, {r * 1.1f, r * 0.8f}, Color(kVane.r, kVane.g, kVane.b, 0.92f), 1.5f);
    }
    c.curve(a, ctrl, b, 3.2f, 1.4f, kQuill);
    c.glow(b, 12.0f, Color(kNib.r, kNib.g, kNib.b, 0.7f));
    c.circle(b, 3.2f, kNib);
}

void antenna(PixelCanvas& c, const Frame& head, Vec2 root, Vec2 tip, Color color) {
    head.use(c);
    // Moves the control point off the midpoint, in proportion to the antenna's rise, so that it
    // bows instead of running straight.
    Vec2 ctrl = (root + tip) * 0.5f + Vec2{(tip.y - root.y) * 0.25f, 6.0f};
    c.curve(root, ctrl, tip, 2.2f, 1.2f, color);
    for (int i = 1; i <= 5; ++i) {
        // Sixths from 1 to 5 keep barbs off the root and the tip.
        float t = i / 6.0f;
        float u = 1.0f - t;
        Vec2 p = root * (u * u) + ctrl * (2.0f * u * t) + tip * (t * t);
        // Longest just past the middle: about 4.3 at t = 1/6, 6.7 at 1/2 and 5.0 at 5/6.
        float barb = 7.0f * (1.0f - std::fabs(t - 0.55f));
        c.capsule(p, p + Vec2{-barb * 0.6f, barb * 0.5f}, 1.2f, 0.6f, color);
        c.capsule(p, p + Vec2{barb * 0.6f, barb * 0.3f}, 1.2f, 0.6f, color);
    }
    c.circle(tip, 3.0f, kFur);
}

void body(PixelCanvas& c, const Frame& f, bool backView) {
    f.use(c);
    const float top = 60.0f, low = -60.0f, r = 30.0f;
    // The two corners bound the area to fill and have to enclose the capsule: 30 to either side,
    // and from -90 to 90 in height. Changing the radius or the ends moves them along.
    c.fill([=](Vec2 p) { return sdf::segment(p, {0, low}, {0, top}, r, r - 2.0f); }, {-r, low - r}, {r, top + r},
           [=](Vec2 p) {
               // Runs from 0 at y = -90 through 0.5 at the origin to 1 at y = 90, so the gradient
               // spans the round ends too.
               float t = mathf::clamp01((p.y - low + r) / (top - low + 2 * r));
               Color col = Color::lerp(kBodyLow, kBodyTop, t);
               // soft fur shading: lighter towards the moonlit upper front
               float light = 0.1f * mathf::clamp01((p.x + p.y * 0.3f) / 40.0f);
               return col + Color(light, light, light * 1.2f, 0);
           },
           2.5f);
    if (!backView) {
        c.ellipse({13, -18}, {12, 34}, kBelly * 0.95f + Color(0, 0, 0, 0.05f), 2.0f);
        // Belly stripes at heights -40, -26, -12 and 2 on the front side only; the back view
        // spreads them evenly across.
        for (int i = 0; i < 4; ++i)
            c.capsule({4, -40.0f + i * 14.0f}, {24, -36.0f + i * 14.0f}, 1.2f, 1.0f, kBodyLow * 0.9f + Color(0, 0, 0, 0.1f));
    } else {
        for (int i = 0; i < 4; ++i) c.capsule({-18, -40.0f + i * 14.0f}, {18, -40.0f + i * 14.0f}, 1.3f, 1.3f, kBodyLow);
    }
    // fur ruff at the neck
    for (int i = 0; i < 9; ++i) {
        // Nine tufts from x = -26 to 26. The sine shifts their heights by up to 2 for an uneven
        // edge that is the same in each frame.
        float x = -26.0f + i * 6.5f;
        c.circle({x, 28.0f + std::sin(i * 1.7f) * 2.0f}, 7.5f, kFur, 1.8f);
    }
}

void face(PixelCanvas& c, const Frame& f, float eyeOpen) {
    f.use(c);
    c.glow({15, 52}, 22.0f, Color(1.0f, 0.8f, 0.4f, 0.35f));
    // The floor of 0.12 keeps a shut eye visible as a slit 1.44 units in half-height.
    float h = 12.0f * std::max(0.12f, eyeOpen);
    c.ellipse({15, 52}, {11, h}, kEye, 1.2f);
    // Below this opening the pupil and highlight would not fit the slit. CrouchIdle uses both
    // sides of the limit: 0.35 shows them, 0.15 does not.
    if (eyeOpen > 0.3f) {
        c.ellipse({18, 51}, {5, h * 0.6f}, kPupil, 1.0f);
        c.circle({13, 57}, 2.6f, Color(1, 1, 1, 0.95f), 1.0f);
    }
}

void effects(PixelCanvas& c, const MothPose& pose) {
    // Works in plain canvas coordinates, so lines, bubbles and dust do not tilt or squash with the
    // body.
    c.setTransform({0, 0});
    if (pose.speedLines)
        for (int i = 0; i < 5; ++i) {
            float y = 70.0f + i * 26.0f + std::sin(i * 2.3f + pose.phase * 6.0f) * 6.0f;
            float len = 40.0f + 18.0f * std::sin(i * 1.3f + 1.0f);
            c.capsule({20.0f, y}, {20.0f + len, y}, 2.0f, 0.6f, Color(0.85f, 0.9f, 1.0f, 0.55f));
        }
    if (pose.bubbles)
        for (int i = 0; i < 4; ++i) {
            // Each bubble rises from 120 to 240 and starts again, a fraction of a cycle apart from
            // the others. Phase wraps at 1, so the loop closes without a jump.
            float t = std::fmod(pose.phase + i * 0.27f, 1.0f);
            Vec2 p{170.0f + i * 14.0f, 120.0f + t * 120.0f};
            c.circle(p, 6.0f - i, Color(0.8f, 0.92f, 1.0f, 0.7f), 1.2f);
            // The inner radius shrinks by 1 per bubble, down to 1.2 for the fourth; with more than
            // five it would fall below zero.
            c.circle(p, 4.2f - i, Color(0.3f, 0.5f, 0.8f, 0.0f), 1.2f);
            c.circle(p + Vec2{-2, 2}, 1.5f, Color(1, 1, 1, 0.9f));
        }
    if (pose.dust)
        for (int i = 0; i < 5; ++i) {
            float t = std::fmod(pose.phase + i * 0.2f, 1.0f);
            // A puff shrinks from radius 6 to 1 and fades out as it rises, so it has all but
            // vanished when it restarts at the bottom.
            c.circle({150.0f + i * 9.0f, 18.0f + t * 30.0f}, 5.0f * (1.0f - t) + 1.0f, Color(0.78f, 0.74f, 0.9f, 0.5f * (1.0f - t)));
        }
}

// Painted before the body, which then covers the side of the pack nearest to it.
void jetpack(PixelCanvas& c, const Frame& f, float phase) {
    f.use(c);
    c.roundedRect({-40, 8}, {13, 30}, 8.0f, Color::rgb8(120, 92, 60));
    c.roundedRect({-40, 8}, {9, 25}, 6.0f, Color::rgb8(176, 132, 74));
    c.roundedRect({-40, 36}, {15, 5}, 3.0f, Color::rgb8(90, 70, 50));
    float flick = 0.85f + 0.15f * std::sin(phase * mathf::kPi * 4.0f);
    c.glow({-40, -34}, 34.0f * flick, Color(1.0f, 0.6f, 0.2f, 0.8f));
    c.ellipse({-40, -36}, {9, 20 * flick}, Color(1.0f, 0.72f, 0.3f, 0.95f));
    c.ellipse({-40, -30}, {5, 11 * flick}, Color(1.0f, 0.97f, 0.8f, 1.0f));
}

}  // namespace

// Paints over what the canvas holds, without clearing it. The back view ends early and does not
// read farWingRaise, tailLift, antennaSweep, eyeOpen or jetpack, so setting them there has no
// effect.
void CharacterArt::draw(PixelCanvas& c, const MothPose& pose) {
    // The origin sits 122 above the feet line because a side-view hip is 74 below it and each leg
    // is 24 + 24 long: 74 + 48 = 122. Straight legs therefore reach kFeetY when the pose has no
    // offset, tilt or squash.
    Frame frame{{kFrameWidth * 0.5f + pose.offset.x, kFeetY + 122.0f + pose.offset.y}, pose.tilt, pose.squash};
    Frame bodyFrame = frame;
    effects(c, pose);
    if (pose.backView) {
        // From behind: both wings folded side by side over the back, limbs spread.
        limb(c, bodyFrame.child({-14, -72}, 0), pose.legFar, 26, 26, 4.5f, kLimb);
        limb(c, bodyFrame.child({14, -72}, 0), pose.legNear, 26, 26, 4.5f, kLimb);
        tail(c, bodyFrame, 0.0f, true);
        body(c, bodyFrame, true);
        antenna(c, bodyFrame, {-8, 80}, {-34, 128}, kFur * 0.85f + Color(0, 0, 0, 0.15f));
        antenna(c, bodyFrame, {8, 80}, {34, 128}, kFur * 0.85f + Color(0, 0, 0, 0.15f));
        // Opposite signs turn the two wings by equal angles in opposite directions; a raise of 10
        // gives 3 degrees each.
        wing(c, bodyFrame.child({-6, 24}, 0), -pose.wingRaise * 0.3f, pose.wingLength * 0.9f, false);
        wing(c, bodyFrame.child({6, 24}, 0), pose.wingRaise * 0.3f, pose.wingLength * 0.9f, false);
        float a = pose.armLength;
        // The arms come last so that they lie over body and wings. Here "far" is the left side of
        // the picture and "near" the right.
        limb(c, bodyFrame.child({-24, 30}, 0), pose.armFar, 30 * a, 28 * a, 4.5f, kLimb);
        limb(c, bodyFrame.child({24, 30}, 0), pose.armNear, 30 * a, 28 * a, 4.5f, kLimb);
        return;
    }
    Frame shoulder = bodyFrame.child({-10, 26}, 0);
    // From here on parts are painted from far to near: far wing and limbs, tail, jetpack, body,
    // head, then near leg, wing and arm.
    wing(c, bodyFrame.child({-2, 30}, 0), pose.farWingRaise, pose.wingLength * 0.92f, true);
    limb(c, bodyFrame.child({-6, -74}, 0), pose.legFar, 24, 24, 4.5f, kLimbFar);
    limb(c, bodyFrame.child({6, 10}, 0), pose.armFar, 26 * pose.armLength, 22 * pose.armLength, 3.5f, kLimbFar);
    tail(c, bodyFrame, pose.tailLift, false);
    if (pose.jetpack) jetpack(c, bodyFrame, pose.phase);
    body(c, bodyFrame, false);
    float sweep = pose.antennaSweep;
    // Sweep pulls the tips back and slightly down: 22 moves this one from (34, 132) to (14.2,
    // 126.5). Negative values push them forward.
    antenna(c, bodyFrame, {10, 82}, {34.0f - sweep * 0.9f, 132.0f - sweep * 0.25f}, kFur * 0.9f + Color(0, 0, 0, 0.1f));
    antenna(c, bodyFrame, {-2, 84}, {6.0f - sweep, 136.0f - sweep * 0.2f}, kFur * 0.75f + Color(0, 0, 0, 0.25f));
    face(c, bodyFrame, pose.eyeOpen);
    limb(c, bodyFrame.child({8, -74}, 0), pose.legNear, 24, 24, 5.0f, kLimb);
    wing(c, shoulder, pose.wingRaise, pose.wingLength, false);
    limb(c, bodyFrame.child({14, 8}, 0), pose.armNear, 26 * pose.armLength, 22 * pose.armLength, 4.0f, kLimb);
}

// Builds the whole set anew on each call. Fields that a pose function does not set keep MothPose's
// defaults.
std::vector<CharacterArt::Clip> CharacterArt::clips() {
    std::vector<Clip> out;
    // Samples one cycle, giving the pose function the time t and the sine s of the full turn. Four
    // frames get s = 0, 1, 0, -1; two frames get practically 0 both times, so movement there has
    // to come from t.
    auto clip = [&](const char* name, float fps, int frames, auto poseAt) {
        Clip c{name, fps, {}};
        for (int i = 0; i < frames; ++i) {
            // Never reaches 1, so a looping clip does not show its first pose twice in a row.
            float t = static_cast<float>(i) / frames;
            MothPose p = poseAt(t, std::sin(t * 2.0f * mathf::kPi));
            // Set after the pose function has run, so it replaces a phase chosen there.
            p.phase = t;
            c.poses.push_back(p);
        }
        out.push_back(std::move(c));
    };
    clip("Idle", 5.0f, 4, [](float, float s) {
        MothPose p;
        // Breathing: height grows while width shrinks, to (0.985, 1.02) at s = 1.
        p.squash = {1.0f - s * 0.015f, 1.0f + s * 0.02f};
        p.wingRaise = 12.0f + s * 4.0f;
        p.antennaSweep = s * 6.0f;
        return p;
    });
    clip("Run", 12.0f, 6, [](float t, float s) {
        MothPose p;
        // A negative tilt leans the moth forward, a positive one back.
        p.tilt = -14.0f;
        float c = std::cos(t * 2.0f * mathf::kPi);
        // The absolute value lifts the body twice per cycle, once for each leg's stride.
        p.offset = {0, std::fabs(s) * 6.0f};
        p.legNear[0] = s * 42.0f;
        // The knee bends further only while its own leg swings back: at s = -0.87 the thigh is at
        // about -36 and the knee at -65. The far leg does the same half a cycle later, and the
        // arms swing against the legs.
        p.legNear[1] = -30.0f - std::max(0.0f, -s) * 40.0f;
        p.legFar[0] = -s * 42.0f;
        p.legFar[1] = -30.0f - std::max(0.0f, s) * 40.0f;
        p.armNear[0] = -s * 35.0f + 30.0f;
        p.armFar[0] = s * 35.0f + 30.0f;
        // Wings follow the cosine, a quarter cycle apart from the legs.
        p.wingRaise = 34.0f + c * 10.0f;
        p.farWingRaise = 28.0f - c * 8.0f;
        p.antennaSweep = 22.0f;
        p.tailLift = 8.0f + s * 4.0f;
        return p;
    });
    clip("Jump", 8.0f, 2, [](float t, float) {
        MothPose p;
        p.squash = {0.92f, 1.08f};
        p.offset = {0, 14};
        p.wingRaise = 130.0f + t * 20.0f;
        p.farWingRaise = 120.0f + t * 20.0f;
        p.legNear[0] = 30.0f;
        p.legNear[1] = -70.0f;
        p.legFar[0] = 20.0f;
        p.legFar[1] = -70.0f;
        p.armNear[0] = 140.0f;
        p.armNear[1] = 10.0f;
        p.armFar[0] = 130.0f;
        p.armFar[1] = 10.0f;
        p.antennaSweep = 30.0f;
        p.tailLift = -12.0f;
        return p;
    });
    clip("Fall", 8.0f, 2, [](float t, float) {
        MothPose p;
        p.squash = {1.04f, 0.97f};
        p.offset = {0, 16};
        p.wingRaise = 92.0f + t * 16.0f;
        p.farWingRaise = 84.0f + t * 16.0f;
        p.wingLength = 1.08f;
        p.legNear[0] = -10.0f;
        p.legNear[1] = 10.0f;
        p.legFar[0] = 14.0f;
        p.legFar[1] = 10.0f;
        p.armNear[0] = 70.0f;
        p.armFar[0] = 60.0f;
        p.antennaSweep = -14.0f;
        p.tailLift = 18.0f;
        p.eyeOpen = 1.0f;
        return p;
    });
    // Shared by both crouch clips, so a change here reaches CrouchIdle too, except in the fields
    // it overwrites.
    auto crouch = [](float, float s) {
        MothPose p;
        p.squash = {1.12f, 0.6f};
        // Offset, squash and leg angles belong together. The near hip ends up 74 * 0.6 + 50 = 94.4
        // below the normal origin and the bent leg reaches about 26.6 further, near the 122 where
        // the feet line is.
        p.offset = {0, -50.0f};
        p.wingRaise = 6.0f + s * 2.0f;
        p.farWingRaise = 4.0f;
        p.wingLength = 0.75f;
        p.legNear[0] = 70.0f;
        p.legNear[1] = -110.0f;
        p.legFar[0] = 60.0f;
        p.legFar[1] = -100.0f;
        p.armNear[0] = 40.0f;
        p.antennaSweep = 26.0f;
        p.eyeOpen = 0.8f;
        return p;
    };
    clip("Crouch", 8.0f, 2, crouch);
    clip("CrouchIdle", 4.0f, 2, [&](float t, float s) {
        // settled in: drowsy eyes, antennae laid back, wings tight
        MothPose p = crouch(t, s);
        p.eyeOpen = t < 0.5f ? 0.35f : 0.15f;
        p.antennaSweep = 48.0f;
        p.squash = {1.15f, 0.56f};
        p.offset = {0, -56.0f};
        p.wingRaise = 2.0f;
        return p;
    });
    clip("Slide", 10.0f, 2, [](float t, float) {
        MothPose p;
        p.tilt = 50.0f;
        // Leaning back by 50 degrees carries a point 80 up the squashed body about 52 units
        // towards negative x; the shift to the right makes up part of that.
        p.offset = {34.0f, -40.0f};
        p.squash = {1.0f, 0.85f};
        p.wingRaise = 60.0f;
        p.farWingRaise = 52.0f;
        p.legNear[0] = 88.0f;
        p.legNear[1] = 4.0f;
        p.legFar[0] = 76.0f;
        p.legFar[1] = 4.0f;
        p.armNear[0] = 150.0f;
        p.antennaSweep = 40.0f;
        p.speedLines = true;
        p.dust = true;
        p.phase = t;
        return p;
    });
    clip("WallSlide", 8.0f, 2, [](float t, float) {
        MothPose p;
        p.offset = {14, 10};
        p.tilt = 6.0f;
        p.wingRaise = 50.0f + t * 8.0f;
        p.farWingRaise = 46.0f;
        p.armNear[0] = 150.0f;
        p.armNear[1] = -20.0f;
        p.armFar[0] = 125.0f;
        p.armFar[1] = -10.0f;
        p.armLength = 1.4f;
        p.legNear[0] = 60.0f;
        p.legNear[1] = -20.0f;
        p.legFar[0] = 40.0f;
        p.legFar[1] = -10.0f;
        p.antennaSweep = -20.0f;
        p.dust = true;
        return p;
    });
    clip("WallRun", 12.0f, 4, [](float, float s) {
        MothPose p;
        p.tilt = -8.0f;
        p.offset = {16, 6};
        // Both legs stride around 60 degrees, in front of the body: 95 and 25 at s = 1, then
        // swapped at s = -1.
        p.legNear[0] = 60.0f + s * 35.0f;
        p.legNear[1] = -50.0f;
        p.legFar[0] = 60.0f - s * 35.0f;
        p.legFar[1] = -50.0f;
        p.armNear[0] = 120.0f - s * 30.0f;
        p.armFar[0] = 120.0f + s * 30.0f;
        p.wingRaise = 70.0f;
        p.farWingRaise = 64.0f;
        p.antennaSweep = 30.0f;
        p.speedLines = true;
        return p;
    });
    clip("WallClimb", 8.0f, 4, [](float, float s) {
        MothPose p;
        p.offset = {18, s * 6.0f};
        p.armLength = 1.5f;
        p.armNear[0] = 150.0f + s * 20.0f;
        p.armNear[1] = -30.0f;
        p.armFar[0] = 150.0f - s * 20.0f;
        p.armFar[1] = -30.0f;
        // The legs work against the arms: at s = 1 the near arm reaches up to 170 while the near
        // leg drops to 45.
        p.legNear[0] = 70.0f - s * 25.0f;
        p.legNear[1] = -60.0f;
        p.legFar[0] = 70.0f + s * 25.0f;
        p.legFar[1] = -60.0f;
        p.wingRaise = 4.0f;
        p.farWingRaise = 2.0f;
        return p;
    });
    auto climb = [](float spread) {
        // Captures `spread` by value, since the returned function runs after climb has ended and
        // its parameter is gone.
        return [spread](float, float s) {
            MothPose p;
            p.backView = true;
            p.offset = {0, s * 5.0f};
            // The sides are mirrored but s has the same sign on both, so the arms take turns: with
            // spread 0.75 and s = 1 the near arm is at 137.5 and the far one at -87.5.
            p.armNear[0] = 150.0f * spread + s * 25.0f;
            p.armNear[1] = -20.0f;
            p.armFar[0] = -150.0f * spread + s * 25.0f;
            p.armFar[1] = 20.0f;
            p.legNear[0] = 30.0f * spread - s * 20.0f;
            p.legNear[1] = -30.0f;
            p.legFar[0] = -30.0f * spread - s * 20.0f;
            p.legFar[1] = 30.0f;
            p.wingRaise = 10.0f;
            p.armLength = 1.35f;
            return p;
        };
    };
    clip("LadderClimb", 8.0f, 4, climb(0.75f));
    clip("NetClimb", 8.0f, 4, [&](float t, float s) {
        MothPose p = climb(1.15f)(t, s);
        p.tilt = s * 8.0f;
        p.squash = {1.06f, 0.96f};
        return p;
    });
    clip("LedgeHang", 4.0f, 2, [](float, float s) {
        MothPose p;
        p.offset = {10, -4.0f + s * 2.0f};
        p.armNear[0] = 172.0f;
        p.armNear[1] = -8.0f;
        p.armFar[0] = 165.0f;
        p.armFar[1] = -8.0f;
        p.armLength = 2.1f;
        p.legNear[0] = 10.0f + s * 6.0f;
        p.legNear[1] = 0.0f;
        p.legFar[0] = -4.0f;
        p.legFar[1] = 0.0f;
        p.wingRaise = 2.0f;
        p.farWingRaise = 0.0f;
        p.antennaSweep = -10.0f;
        p.tailLift = -10.0f;
        return p;
    });
    clip("EdgeClimb", 8.0f, 4, [](float t, float) {
        MothPose p;
        // Follows t alone, a single movement and not a cycle. The last of the four frames has t =
        // 0.75: tilt -30, arm length 1.25 and offset (25, 15).
        p.tilt = -40.0f * t;
        p.armLength = 2.0f - t;
        p.offset = {10.0f + 20.0f * t, 20.0f * t};
        p.armNear[0] = 170.0f - 90.0f * t;
        p.armNear[1] = -20.0f;
        p.armFar[0] = 160.0f - 80.0f * t;
        p.legNear[0] = 60.0f * t;
        p.legNear[1] = -70.0f * t;
        p.legFar[0] = 30.0f * t;
        p.legFar[1] = -40.0f * t;
        p.wingRaise = 20.0f + 20.0f * t;
        return p;
    });
    clip("Swim", 8.0f, 4, [](float, float s) {
        MothPose p;
        p.tilt = -72.0f;
        p.offset = {0, -30.0f + s * 4.0f};
        p.wingRaise = 60.0f + s * 40.0f;
        p.farWingRaise = 60.0f - s * 40.0f;
        p.wingLength = 0.9f;
        p.legNear[0] = -20.0f + s * 25.0f;
        p.legFar[0] = -20.0f - s * 25.0f;
        // Limb angles add to the tilt: 120 - 72 gives 48 on the canvas, and the stroke takes this
        // arm from 88, nearly straight ahead, to 8, nearly straight down.
        p.armNear[0] = 120.0f + s * 40.0f;
        p.armFar[0] = 120.0f - s * 40.0f;
        p.antennaSweep = 40.0f;
        p.bubbles = true;
        return p;
    });
    clip("Dash", 14.0f, 2, [](float t, float) {
        MothPose p;
        p.tilt = -80.0f;
        // Squash applies before the tilt, so the 1.16 stretches the moth along its own axis, which
        // at -80 degrees is almost the direction of flight.
        p.squash = {0.86f, 1.16f};
        p.offset = {0, -24.0f};
        p.wingRaise = 150.0f + t * 6.0f;
        p.farWingRaise = 146.0f;
        p.wingLength = 1.05f;
        p.legNear[0] = -10.0f;
        p.legNear[1] = -10.0f;
        p.legFar[0] = -16.0f;
        p.legFar[1] = -10.0f;
        p.armNear[0] = 170.0f;
        p.armFar[0] = 160.0f;
        p.antennaSweep = 50.0f;
        p.tailLift = 0.0f;
        p.speedLines = true;
        return p;
    });
    clip("Jetpack", 12.0f, 4, [](float, float s) {
        MothPose p;
        p.tilt = 4.0f;
        p.offset = {0, 20.0f + s * 3.0f};
        // The wings beat against each other: at s = 1 the near one is at 130 and the far one at
        // 66.
        p.wingRaise = 100.0f + s * 30.0f;
        p.farWingRaise = 96.0f - s * 30.0f;
        p.legNear[0] = 10.0f;
        p.legNear[1] = -30.0f;
        p.legFar[0] = -6.0f;
        p.legFar[1] = -30.0f;
        p.armNear[0] = 60.0f;
        p.antennaSweep = 18.0f;
        p.jetpack = true;
        return p;
    });
    return out;
}

}  // namespace qm
