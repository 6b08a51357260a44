/*
 * Lays out the game's sprites, clips and textures once, and leaves the pixels to painter closures
 * held by the textures. A lookup first runs build, which turns the character's poses and the art
 * groups into entries of three shared containers: the texture list and the name maps for sprites
 * and clips. When a texture's pixels are wanted, its closure asks the art cache first, and
 * otherwise paints on a canvas and stores the result. A filter set before the layout is remembered
 * and applied at its end; a later one goes straight to the textures.
 */
#include "engine/render/procedural/sprite_library.h"

#include "engine/core/world.h"
#include "engine/render/art_cache.h"
#include "engine/render/procedural/character_art.h"
#include "engine/render/procedural/effect_art.h"
#include "engine/render/procedural/mechanism_art.h"
#include "engine/render/procedural/prop_art.h"
#include "engine/render/procedural/scenery_art.h"
#include "engine/render/procedural/ui_art.h"

namespace qm {

namespace {

// The painter behind the cache: the kept pixels when they are there, else painted and kept.
Texture::Painter throughCache(const std::shared_ptr<const ArtCache>& cache, const std::string& name, int width,
                              int height, Texture::Painter paint) {
    if (!cache) return paint;
    // The closure holds its own reference to the cache, so a later setCache does not change
    // textures that are already laid out.
    return [cache, name, width, height, paint = std::move(paint)](std::vector<std::uint8_t>& rgba) {
        if (cache->load(name, width, height, rgba)) return;
        paint(rgba);
        cache->store(name, width, height, rgba);
    };
}

}  // namespace

SpriteLibrary::SpriteLibrary() = default;
SpriteLibrary::~SpriteLibrary() = default;

SpriteLibrary& SpriteLibrary::of(World& world) {
    if (auto* s = world.system<SpriteLibrary>()) return *s;
    return world.addSystem(std::make_unique<SpriteLibrary>());
}

void SpriteLibrary::build() {
    if (built_) return;
    built_ = true;
    addCharacter();
    for (auto* group : {&PropArt::props, &PropArt::particles, &PropArt::backdrop, &PropArt::basics, &EffectArt::pieces,
                        &UiArt::pieces, &MechanismArt::pieces, &SceneryArt::pieces})
        for (const ArtPiece& piece : (*group)()) addPiece(piece);
    // textures_ was still empty if setFilter ran before the layout, so the remembered filter is
    // applied here.
    for (auto& t : textures_) t->setFilter(filter_);
}

void SpriteLibrary::addPiece(const ArtPiece& piece, bool cached) {
    // The painter copies the paint function and size instead of referring to the piece, which may
    // be a temporary that is long gone when the pixels are first wanted.
    auto texture = std::make_shared<Texture>(
        piece.name, piece.width, piece.height,
        throughCache(cached ? cache_ : nullptr, piece.name, piece.width, piece.height,
                     [paint = piece.paint, w = piece.width, h = piece.height](std::vector<std::uint8_t>& rgba) {
                         PixelCanvas canvas(w, h);
                         paint(canvas);
                         canvas.copyTo(rgba, w, h, 0, 0);
                     }));
    if (piece.repeat) texture->setWrap(piece.repeatVertical ? WrapMode::Repeat : WrapMode::RepeatHorizontal);
    texture->setMipmapped(piece.mipmaps);
    textures_.push_back(texture);
    auto sprite = std::make_shared<Sprite>();
    sprite->name = piece.name;
    sprite->texture = texture;
    sprite->rect = {0, 0, static_cast<float>(piece.width), static_cast<float>(piece.height)};
    sprite->pivot = piece.pivot;
    sprite->pixelsPerUnit = piece.pixelsPerUnit;
    // A repeated name replaces the map entry only: the earlier texture stays in textures_, and
    // holders of the old sprite keep it valid.
    sprites_[piece.name] = sprite;
}

void SpriteLibrary::addCharacter() {
    const int w = CharacterArt::kFrameWidth;
    const int h = CharacterArt::kFrameHeight;
    for (const CharacterArt::Clip& c : CharacterArt::clips()) {
        int n = static_cast<int>(c.poses.size());
        const std::string name = "moth_" + c.name;
        // One texture holds the whole clip as a strip, pose i starting at x = i * w; four poses
        // make it 4 * w wide and h high.
        auto texture = std::make_shared<Texture>(
            name, w * n, h, throughCache(cache_, name, w * n, h, [poses = c.poses, w, h, n](std::vector<std::uint8_t>& rgba) {
                for (int i = 0; i < n; ++i) {
                    PixelCanvas canvas(w, h);
                    CharacterArt::draw(canvas, poses[static_cast<std::size_t>(i)]);
                    canvas.copyTo(rgba, w * n, h, i * w, 0);
                }
            }));
        textures_.push_back(texture);
        Clip clip{c.name, c.framesPerSecond, {}};
        for (int i = 0; i < n; ++i) {
            auto sprite = std::make_shared<Sprite>();
            sprite->name = c.name + "_" + std::to_string(i);
            sprite->texture = texture;
            sprite->rect = {static_cast<float>(i * w), 0, static_cast<float>(w), static_cast<float>(h)};
            // The pivot sits at the feet, as a fraction of the frame height, so every pose stands
            // on the same point.
            sprite->pivot = {0.5f, CharacterArt::kFeetY / h};
            sprite->pixelsPerUnit = CharacterArt::kPixelsPerUnit;
            sprites_[sprite->name] = sprite;
            clip.frames.push_back(sprite);
        }
        // Needs at least one pose, because front() of an empty vector is undefined. It must also
        // come before the move below, which empties the clip.
        sprites_[c.name] = clip.frames.front();
        clips_[c.name] = std::move(clip);
    }
}

std::shared_ptr<const Sprite> SpriteLibrary::find(std::string_view name) {
    build();
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second;
}

const SpriteLibrary::Clip* SpriteLibrary::clip(std::string_view name) {
    build();
    auto it = clips_.find(name);
    // The pointer stays valid for the library's life: the map is filled only during build, and map
    // nodes do not move.
    return it == clips_.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteLibrary::spriteNames() {
    build();
    std::vector<std::string> out;
    // The map is ordered, so names come out sorted, with the bare clip names among the frame
    // names.
    for (const auto& [n, s] : sprites_) out.push_back(n);
    return out;
}

std::vector<std::string> SpriteLibrary::clipNames() {
    build();
    std::vector<std::string> out;
    for (const auto& [n, c] : clips_) out.push_back(n);
    return out;
}

const std::vector<std::shared_ptr<Texture>>& SpriteLibrary::textures() {
    build();
    return textures_;
}

void SpriteLibrary::add(const ArtPiece& piece) {
    // Laying out first lets the added piece win over a built-in one of the same name; the other
    // way round, build would overwrite it later.
    build();
    addPiece(piece, false);
    // addPiece has just appended the texture, so back() is the new one, which the filter loop in
    // build never saw.
    textures_.back()->setFilter(filter_);
}

void SpriteLibrary::paintAll() {
    build();
    for (auto& t : textures_) t->paint();
}

void SpriteLibrary::setFilter(FilterMode filter) {
    filter_ = filter;
    for (auto& t : textures_) t->setFilter(filter);
}

}  // namespace qm
