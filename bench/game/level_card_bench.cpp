#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/render/procedural/pixel_canvas.h"
#include "engine/runtime/headless_runner.h"
#include "game/ui/level_card_art.h"
#include "support/game_hooks.h"

namespace {

qm::WorldOptions cardWorldOptions() {
    qm::WorldOptions o;
    o.registry = &qm::bench::gameHooks().registry;
    o.contentDir = qm::defaultContentDir();
    return o;
}

// Reading every level of the game scene for the cards (once per run, at the first card).
void BM_LevelCardsRead(benchmark::State& state) {
    qm::World world(cardWorldOptions());
    for (auto _ : state) benchmark::DoNotOptimize(LevelCardArt::read(world, "scenes/game.json").size());
}
BENCHMARK(BM_LevelCardsRead)->Unit(benchmark::kMillisecond);

// Painting one card (each card once, when first drawn).
void BM_LevelCardPaint(benchmark::State& state) {
    qm::World world(cardWorldOptions());
    const auto levels = LevelCardArt::read(world, "scenes/game.json");
    int i = 0;
    for (auto _ : state) {
        qm::PixelCanvas canvas(LevelCardArt::kWidth, LevelCardArt::kHeight);
        LevelCardArt::paint(levels[static_cast<std::size_t>(i)], i, canvas);
        i = (i + 1) % static_cast<int>(levels.size());
        benchmark::DoNotOptimize(canvas.pixel(0, 0));
    }
}
BENCHMARK(BM_LevelCardPaint)->Unit(benchmark::kMillisecond);

}  // namespace
