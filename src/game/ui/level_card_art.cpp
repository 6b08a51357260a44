#include "game/ui/level_card_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/data/data_problems.h"
#include "engine/data/scene_loader.h"
#include "engine/math/mathf.h"
#include "engine/physics/geometry/aabb.h"
#include "engine/render/box_visual.h"
#include "engine/render/procedural/pixel_canvas.h"
#include "engine/render/procedural/prop_art.h"
#include "engine/render/procedural/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "game/levels/in_scene_level.h"
#include "game/levels/in_scene_level_switcher.h"

namespace {

const qm::Color kSkyTop = qm::Color::rgb8(14, 14, 40);
const qm::Color kSkyLow = qm::Color::rgb8(46, 36, 92);
const qm::Color kFrame = qm::Color::rgb8(226, 186, 92);
const qm::Color kStart = qm::Color::rgb8(255, 226, 140);
const qm::Color kProp = qm::Color::rgb8(236, 200, 120, 190);
constexpr int kBorder = 4;
constexpr int kRowGap = 6;

void paintSky(qm::PixelCanvas& c) {
    for (int y = 0; y < c.height(); ++y) {
        const qm::Color row = qm::Color::lerp(kSkyTop, kSkyLow, static_cast<float>(y) / std::max(1, c.height() - 1));
        for (int x = 0; x < c.width(); ++x) c.setPixel(x, y, row);
    }
}

void paintFrame(qm::PixelCanvas& c) {
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (x < kBorder || y < kBorder || x >= c.width() - kBorder || y >= c.height() - kBorder)
                c.setPixel(x, y, kFrame);
}

void fillRect(qm::PixelCanvas& c, int x0, int y0, int w, int h, qm::Color color) {
    for (int y = std::max(0, y0); y < std::min(c.height(), y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(c.width(), x0 + w); ++x) c.blendPixel(x, y, color);
}

// The level's number in the top left corner, in segment digits on a dark badge.
void paintNumber(qm::PixelCanvas& c, int number) {
    // Segments a (top), b, c (right, top to bottom), d (bottom), e, f (left, bottom to top), g.
    static const unsigned char kDigits[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    const std::string text = std::to_string(std::max(0, number));
    constexpr int kW = 14, kH = 24, kT = 4, kGap = 6;
    const int width = static_cast<int>(text.size()) * (kW + kGap) - kGap;
    fillRect(c, kBorder + 4, kBorder + 4, width + 16, kH + 16, qm::Color(0.0f, 0.0f, 0.05f, 0.7f));
    int x = kBorder + 12;
    const int y = kBorder + 12;
    for (char ch : text) {
        const unsigned m = kDigits[ch - '0'];
        const int half = (kH - kT) / 2;
        if (m & 0x01) fillRect(c, x, y, kW, kT, kStart);
        if (m & 0x02) fillRect(c, x + kW - kT, y, kT, half + kT, kStart);
        if (m & 0x04) fillRect(c, x + kW - kT, y + half, kT, half + kT, kStart);
        if (m & 0x08) fillRect(c, x, y + kH - kT, kW, kT, kStart);
        if (m & 0x10) fillRect(c, x, y + half, kT, half + kT, kStart);
        if (m & 0x20) fillRect(c, x, y, kT, half + kT, kStart);
        if (m & 0x40) fillRect(c, x, y + half, kW, kT, kStart);
        x += kW + kGap;
    }
}

// The boxes under one level, in its own frame (its object's position taken off).
LevelCardArt::Level levelOf(const InSceneLevel& level) {
    LevelCardArt::Level out;
    const qm::Vec3 origin = level.transform().position();
    bool any = false;
    for (qm::BoxVisual* visual : level.gameObject().getComponentsInChildren<qm::BoxVisual>(true)) {
        qm::Vec3 c, s;
        visual->localBox(c, s);
        const qm::Transform& t = visual->transform();
        const qm::Vec3 scale = t.lossyScale();
        const qm::Vec3 center = t.transformPoint(c) - origin;
        LevelCardArt::Box box;
        box.center = {center.x, center.y};
        box.half = {std::fabs(s.x * scale.x) * 0.5f, std::fabs(s.y * scale.y) * 0.5f};
        box.degrees = t.eulerAngles().z;
        box.color = visual->color;
        qm::Aabb bounds;
        if (!visual->worldBounds(bounds)) continue;
        const qm::Vec2 lo{bounds.min.x - origin.x, bounds.min.y - origin.y};
        const qm::Vec2 hi{bounds.max.x - origin.x, bounds.max.y - origin.y};
        out.lo = any ? qm::Vec2{std::min(out.lo.x, lo.x), std::min(out.lo.y, lo.y)} : lo;
        out.hi = any ? qm::Vec2{std::max(out.hi.x, hi.x), std::max(out.hi.y, hi.y)} : hi;
        any = true;
        out.boxes.push_back(box);
    }
    for (qm::SpriteRenderer* sprite : level.gameObject().getComponentsInChildren<qm::SpriteRenderer>(true)) {
        const qm::Vec3 p = sprite->transform().position() - origin;
        out.props.push_back({p.x, p.y});
    }
    const qm::Vec3 start = level.GetStartPosition() - origin;
    out.start = {start.x, start.y};
    return out;
}

// True when the level point lies inside the turned box.
bool inside(const LevelCardArt::Box& b, qm::Vec2 levelPoint, qm::Vec2 grow) {
    const float r = -b.degrees * qm::mathf::kDeg2Rad;
    const float dx = levelPoint.x - b.center.x, dy = levelPoint.y - b.center.y;
    const float lx = dx * std::cos(r) - dy * std::sin(r);
    const float ly = dx * std::sin(r) + dy * std::cos(r);
    return std::fabs(lx) <= b.half.x + grow.x && std::fabs(ly) <= b.half.y + grow.y;
}

// One row of a card: which part of the level it shows and where, in canvas pixels (rows
// running down, the level's y up).
struct RowFrame {
    float levelLeft, levelTop, left, top, sx, sy;
    int x0, x1, y0, y1;

    // Blends `color` into the pixels of the row within `reach` of `center` (level units)
    // whose level point passes `test`: the cost follows the shape's size, not the card's.
    template <class Test>
    void fill(qm::PixelCanvas& c, qm::Vec2 center, qm::Vec2 reach, qm::Color color, const Test& test) const {
        const auto px = [&](float levelX) { return left + (levelX - levelLeft) * sx; };
        const auto py = [&](float levelY) { return top + (levelTop - levelY) * sy; };
        const int xa = std::max({0, x0, static_cast<int>(std::floor(px(center.x - reach.x)))});
        const int xb = std::min({c.width(), x1, static_cast<int>(std::ceil(px(center.x + reach.x)))});
        const int ya = std::max({0, y0, static_cast<int>(std::floor(py(center.y + reach.y)))});
        const int yb = std::min({c.height(), y1, static_cast<int>(std::ceil(py(center.y - reach.y)))});
        for (int y = ya; y < yb; ++y)
            for (int x = xa; x < xb; ++x) {
                const qm::Vec2 p{levelLeft + (x + 0.5f - left) / sx, levelTop - (y + 0.5f - top) / sy};
                if (test(p)) c.blendPixel(x, y, color);
            }
    }
};

}  // namespace

std::string LevelCardArt::spriteName(int level) { return "LevelCard_" + std::to_string(level); }

std::vector<LevelCardArt::Level> LevelCardArt::read(const qm::World& like, const std::string& scene) {
    qm::WorldOptions options;
    options.project = like.project();
    options.registry = like.registry();
    options.contentDir = like.contentDir();
    options.runLifecycle = false;
    qm::World scratch(std::move(options));
    // Problems of the scene are the real load's to report; here they only cost a picture.
    qm::DataProblems problems;
    qm::SceneLoader loader(scratch, problems);
    loader.loadScene(scratch.contentPath(scene));
    std::vector<Level> out;
    const InSceneLevelSwitcher* switcher = scratch.findObjectOfType<InSceneLevelSwitcher>(true);
    if (!switcher) return out;
    for (const auto& ref : switcher->m_Levels) {
        const InSceneLevel* level = ref.get();
        out.push_back(level ? levelOf(*level) : Level{});
    }
    return out;
}

void LevelCardArt::paintBlank(int number, qm::PixelCanvas& canvas) {
    paintSky(canvas);
    paintNumber(canvas, number + 1);
    paintFrame(canvas);
}

void LevelCardArt::paint(const Level& level, int number, qm::PixelCanvas& c) {
    const float width = level.hi.x - level.lo.x, height = level.hi.y - level.lo.y;
    if (level.boxes.empty() || width <= 0.0f || height <= 0.0f || !std::isfinite(width) || !std::isfinite(height)) {
        paintBlank(number, c);
        return;
    }
    paintSky(c);
    // The level cut into rows read like lines of text, each row as wide as the card. A flat
    // level would be a thin line and a tall one a speck: the height stretches up to three
    // times the width's scale, and every box is at least a pixel and a half thick.
    const float innerW = static_cast<float>(c.width() - 2 * kBorder - 8);
    const float rowH = static_cast<float>(c.height() - 2 * kBorder - 8 - (kRows - 1) * kRowGap) / kRows;
    const float rowSpan = width / kRows;
    const float sx = innerW / rowSpan;
    const float sy = std::min(rowH / height, 3.0f * sx);
    const qm::Vec2 grow{0.75f / sx, 0.75f / sy};
    const float left = kBorder + 4.0f;
    for (int row = 0; row < kRows; ++row) {
        const float top = kBorder + 4 + row * (rowH + kRowGap) + (rowH - height * sy) * 0.5f;
        const RowFrame frame{level.lo.x + row * rowSpan, level.hi.y, left, top, sx, sy,
                             static_cast<int>(left), static_cast<int>(left + innerW), static_cast<int>(top),
                             static_cast<int>(top + height * sy)};
        for (const Box& b : level.boxes) {
            const float r = b.degrees * qm::mathf::kDeg2Rad;
            const qm::Vec2 reach{std::fabs(b.half.x * std::cos(r)) + std::fabs(b.half.y * std::sin(r)),
                                 std::fabs(b.half.x * std::sin(r)) + std::fabs(b.half.y * std::cos(r))};
            frame.fill(c, b.center, {reach.x + grow.x, reach.y + grow.y}, b.color,
                       [&](qm::Vec2 p) { return inside(b, p, grow); });
        }
        const auto everywhere = [](qm::Vec2) { return true; };
        for (const qm::Vec2& q : level.props) frame.fill(c, q, {0.6f + grow.x, 0.6f + grow.y}, kProp, everywhere);
        frame.fill(c, level.start, {1.2f + grow.x, 1.2f + grow.y}, kStart, everywhere);
    }
    paintNumber(c, number + 1);
    paintFrame(c);
}

void LevelCardArt::install(qm::World& world, const std::string& scene, int count) {
    // One read of the scene serves every card: the first card painted reads it.
    struct Source {
        const qm::World* world = nullptr;  // the library that paints belongs to it, so it outlives every paint
        std::string scene;
        bool read = false;
        std::vector<Level> levels;
    };
    auto source = std::make_shared<Source>();
    source->world = &world;
    source->scene = scene;
    qm::SpriteLibrary& library = qm::SpriteLibrary::of(world);
    for (int i = 0; i < count; ++i) {
        qm::ArtPiece piece{spriteName(i), kWidth, kHeight, {0.5f, 0.5f}, 100.0f, false, [source, i](qm::PixelCanvas& c) {
            if (!source->read) {
                source->levels = read(*source->world, source->scene);
                source->read = true;
            }
            if (i < static_cast<int>(source->levels.size())) paint(source->levels[static_cast<std::size_t>(i)], i, c);
            else paintBlank(i, c);
        }};
        library.add(piece);
    }
}
