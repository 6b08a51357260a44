/*
 * Paints the sprites of level mechanisms by stacking soft shapes on a canvas, later shapes
 * covering earlier ones. Each painter first places its local origin, mostly at the bottom centre
 * or the centre of its canvas, and then draws in "y up" pixels around it. The pieces() list ties
 * each painter to a name, canvas size and pivot, and those sizes must agree with the coordinates
 * used in the painter. Random-looking detail comes from hash noise with fixed seeds, so it is the
 * same on every run.
 */
#include "engine/render/procedural/mechanism_art.h"

#include <cmath>
#include <string>

#include "engine/math/mathf.h"
#include "engine/render/procedural/noise.h"

namespace qm {

namespace {

const Color kSlate = Color::rgb8(92, 96, 124);
const Color kSlateDark = Color::rgb8(58, 60, 86);
const Color kSteel = Color::rgb8(110, 118, 150);
const Color kSteelDark = Color::rgb8(60, 64, 92);
const Color kRune = Color::rgb8(150, 220, 255);

void switchPlate(PixelCanvas& c) {
    c.setTransform({64, 0});
    c.roundedRect({0, 12}, {60, 12}, 6, kSlateDark);
    c.roundedRect({0, 16}, {52, 12}, 6, kSlate);
    c.roundedRect({0, 30}, {40, 6}, 3, kSlate * 1.1f + Color(0, 0, 0, -0.1f));
    // a moth-wing rune cut into the top
    c.triangle({0, 34}, {-18, 24}, {-4, 18}, kRune.withAlpha(0.8f));
    c.triangle({0, 34}, {18, 24}, {4, 18}, kRune.withAlpha(0.8f));
    c.glow({0, 26}, 26, kRune.withAlpha(0.25f));
}

void speedButton(PixelCanvas& c) {
    c.setTransform({24, 0});
    c.roundedRect({0, 70}, {14, 70}, 6, kSteelDark);
    c.roundedRect({0, 70}, {10, 66}, 5, kSteel);
    // the dome the character has to hit; white, so the glow's yellow or green colours it
    c.ellipse({-2, 96}, {12, 30}, Color::rgb8(230, 230, 230));
    c.ellipse({-5, 104}, {4, 12}, Color(1, 1, 1, 0.8f));
    // The three grooves lie at heights 30, 42 and 54, below the dome, whose lower end is at 96 -
    // 30 = 66.
    for (int i = 0; i < 3; ++i) c.capsule({-8, 30.0f + i * 12.0f}, {8, 30.0f + i * 12.0f}, 1.5f, 1.5f, kSteelDark);
}

void fireball(PixelCanvas& c) {
    c.setTransform({48, 48});
    c.glow({0, 0}, 46, Color(1.0f, 0.45f, 0.1f, 0.6f));
    // Each smaller, paler disc moves up and to the left, so the hot spot sits off centre and the
    // ball looks round.
    c.circle({0, 0}, 28, Color::rgb8(230, 80, 30));
    c.circle({-3, 2}, 21, Color::rgb8(255, 150, 50));
    c.circle({-6, 5}, 12, Color::rgb8(255, 232, 170));
}

void turret(PixelCanvas& c) {
    c.setTransform({64, 64});
    c.roundedRect({0, -40}, {40, 14}, 6, kSteelDark);
    c.roundedRect({0, 0}, {34, 34}, 14, kSteelDark);
    c.roundedRect({0, 2}, {30, 30}, 12, kSteel);
    c.circle({0, 2}, 18, kSteelDark);
    // the lens: white, tinted by the turret's glow
    c.circle({0, 2}, 13, Color::rgb8(235, 235, 240));
    c.circle({-4, 6}, 4, Color(1, 1, 1, 0.95f));
    // Six bolts, 60 degrees apart, on a ring of radius 25 around the lens centre at (0, 2). That
    // ring lies between the dark disc of radius 18 and the plate's edge 30 pixels out.
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * mathf::kPi / 3.0f;
        c.circle({std::cos(a) * 25.0f, 2.0f + std::sin(a) * 25.0f}, 2.5f, kSteelDark);
    }
}

void cracks(PixelCanvas& c, int stage) {
    // Jagged lines from a few impact points; more and longer ones at each stage.
    c.setTransform({0, 0});
    const Color line = Color::rgb8(24, 20, 40, 220);
    // Stages 1, 2 and 3 draw 7, 11 and 15 lines of 3, 4 and 5 segments. The hashes depend on the
    // line and segment but not on the stage, so a higher stage keeps the cracks of the lower one,
    // lengthens them and adds new ones. Bringing the stage into a hash would make the cracks jump
    // about as damage grows.
    const int lines = 3 + stage * 4;
    for (int i = 0; i < lines; ++i) {
        Vec2 p{20.0f + 88.0f * noise::hash(i, 1, 71), 24.0f + 208.0f * noise::hash(i, 2, 71)};
        float angle = 6.2831853f * noise::hash(i, 3, 71);
        const int segments = 2 + stage;
        for (int k = 0; k < segments; ++k) {
            // Each joint turns by at most 0.8 radians either way, which keeps the line jagged
            // without folding back at once. The offsets 10 + k and 20 + k give turn and length
            // separate hash inputs while k stays below 10.
            angle += (noise::hash(i, 10 + k, 71) - 0.5f) * 1.6f;
            const float len = 10.0f + 14.0f * noise::hash(i, 20 + k, 71);
            const Vec2 q{p.x + std::cos(angle) * len, p.y + std::sin(angle) * len};
            // Each segment ends at the radius where the next begins: 2.2 to 1.8, then 1.8 to 1.4.
            // At stage 3 the last one ends at 0.2; one more segment would take the radius below
            // zero.
            c.capsule(p, q, 2.2f - 0.4f * k, 1.8f - 0.4f * k, line);
            p = q;
        }
    }
    if (stage >= 3)
        for (int i = 0; i < 6; ++i)
            c.circle({16.0f + 96.0f * noise::hash(i, 40, 71), 16.0f + 224.0f * noise::hash(i, 41, 71)}, 5.0f,
                     Color::rgb8(20, 16, 34, 160));
}

void sawBlade(PixelCanvas& c) {
    c.setTransform({64, 64});
    const int teeth = 12;
    for (int i = 0; i < teeth; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / teeth;
        // A tooth spans 60 percent of its 30 degree step, and its tip and inner corner share the
        // angle b. One side is therefore radial and the other slopes, so the teeth lean one way
        // round.
        const float b = a + 6.2831853f / teeth * 0.6f;
        c.triangle({std::cos(a) * 46.0f, std::sin(a) * 46.0f}, {std::cos(b) * 62.0f, std::sin(b) * 62.0f},
                   {std::cos(b) * 40.0f, std::sin(b) * 40.0f}, Color::rgb8(200, 205, 220));
    }
    // Drawn after the teeth to cover their inner corners at radii 40 and 46; only the parts beyond
    // 48 still show.
    c.circle({0, 0}, 48, Color::rgb8(170, 176, 196));
    c.circle({0, 0}, 40, Color::rgb8(140, 146, 170));
    c.circle({0, 0}, 12, kSteelDark);
    c.circle({0, 0}, 5, Color::rgb8(220, 80, 70));
}

void gear(PixelCanvas& c) {
    c.setTransform({64, 64});
    for (int i = 0; i < 10; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / 10.0f;
        // Moves the origin onto the tooth and turns it by the tooth's angle, so the 12 pixel
        // half-length points outwards and the tooth reaches radius 60.
        c.setTransform({64.0f + std::cos(a) * 48.0f, 64.0f + std::sin(a) * 48.0f}, a * mathf::kRad2Deg);
        c.roundedRect({0, 0}, {12, 9}, 3, Color::rgb8(150, 120, 70));
    }
    // Back to the centre with no rotation; otherwise the discs would be drawn around the last
    // tooth.
    c.setTransform({64, 64});
    c.circle({0, 0}, 50, Color::rgb8(150, 120, 70));
    c.circle({0, 0}, 42, Color::rgb8(190, 155, 90));
    c.circle({0, 0}, 16, Color::rgb8(90, 70, 50));
}

void lightStone(PixelCanvas& c) {
    c.setTransform({32, 0});
    c.roundedRect({0, 8}, {20, 8}, 4, kSlateDark);
    // Two triangles share the middle edge, the left one darker than the right, so the crystal
    // looks faceted.
    c.triangle({0, 60}, {-16, 26}, {0, 14}, Color::rgb8(170, 180, 220));
    c.triangle({0, 60}, {16, 26}, {0, 14}, Color::rgb8(210, 220, 250));
    c.triangle({0, 52}, {-6, 28}, {0, 20}, Color(1, 1, 1, 0.6f));
}

void runeDoor(PixelCanvas& c) {
    c.setTransform({64, 0});
    c.roundedRect({0, 128}, {56, 124}, 10, Color::rgb8(70, 76, 110));
    c.roundedRect({0, 128}, {48, 116}, 8, Color::rgb8(96, 104, 146));
    for (int i = 0; i < 4; ++i) {
        // The four rune diamonds start from heights 40, 94, 148 and 202 and span 28 to 224 in all,
        // inside the inner panel.
        const float y = 40.0f + i * 54.0f;
        c.triangle({0, y + 22}, {-16, y}, {0, y - 12}, kRune.withAlpha(0.7f));
        c.triangle({0, y + 22}, {16, y}, {0, y - 12}, kRune.withAlpha(0.7f));
    }
}

void pan(PixelCanvas& c) {
    c.setTransform({128, 0});
    // The chains end at height 20, within the tray, which is painted later and hides their ends.
    c.capsule({-100, 20}, {0, 120}, 1.5f, 1.5f, kSteelDark);
    c.capsule({100, 20}, {0, 120}, 1.5f, 1.5f, kSteelDark);
    c.circle({0, 122}, 6, kSteel);
    c.roundedRect({0, 14}, {122, 12}, 6, Color::rgb8(150, 120, 70));
    c.roundedRect({0, 18}, {116, 8}, 4, Color::rgb8(190, 155, 90));
}

}  // namespace

std::vector<ArtPiece> MechanismArt::pieces() {
    std::vector<ArtPiece> out;
    // A pivot of (0.5, 0) goes with painters whose origin is at the bottom centre, so local (0, 0)
    // is the pivot point.
    out.push_back({"SwitchPlate", 128, 48, {0.5f, 0.0f}, 128, false, switchPlate});
    out.push_back({"SpeedButton", 48, 144, {0.5f, 0.0f}, 128, false, speedButton});
    out.push_back({"Fireball", 96, 96, {0.5f, 0.5f}, 128, false, fireball});
    out.push_back({"Turret", 128, 128, {0.5f, 0.5f}, 128, false, turret});
    for (int stage = 1; stage <= 3; ++stage)
        out.push_back({"Cracks_" + std::to_string(stage), 128, 256, {0.5f, 0.5f}, 128, false,
                       [stage](PixelCanvas& c) { cracks(c, stage); }});
    out.push_back({"SawBlade", 128, 128, {0.5f, 0.5f}, 128, false, sawBlade});
    out.push_back({"Gear", 128, 128, {0.5f, 0.5f}, 128, false, gear});
    out.push_back({"LightStone", 64, 64, {0.5f, 0.0f}, 128, false, lightStone});
    out.push_back({"RuneDoor", 128, 256, {0.5f, 0.0f}, 128, false, runeDoor});
    out.push_back({"Pan", 256, 128, {0.5f, 0.0f}, 128, false, pan});
    out.push_back({"WindStreak", 64, 8, {0.5f, 0.5f}, 64, false, [](PixelCanvas& c) {
                       c.setTransform({0, 0});
                       c.capsule({4, 4}, {60, 4}, 1.0f, 2.5f, Color(1, 1, 1, 0.7f), 2.0f);
                   }});
    return out;
}

}  // namespace qm
