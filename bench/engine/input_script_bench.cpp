// What an input script costs per frame, against its length: the played frames hold the same
// 200 events whatever the length (the rest lie later in the script), and a frame finds its
// own events without looking at the others, so the cost barely moves from 200 to 15,000.
#include <benchmark/benchmark.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/runtime/input_script.h"
#include "engine/runtime/runtime_hooks.h"

namespace {

const qm::RuntimeHooks& hooks() {
    static const qm::RuntimeHooks h = [] {
        qm::RuntimeHooks r;
        qm::registerEngine(r);
        return r;
    }();
    return h;
}

constexpr std::int64_t kPlayedFrames = 20000;

// One axis event every 100 played frames, then the rest of `events` after them.
qm::InputScript script(int events) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < events; ++i) {
        const std::int64_t frame = i < 200 ? i * 100 : kPlayedFrames + i;
        list.push_back({{"frame", frame}, {"axis", "MoveRL"}, {"value", (i % 3) - 1}});
    }
    qm::InputScript s;
    std::string error;
    s.loadJson({{"events", list}}, "bench.json", hooks(), error);
    return s;
}

void BM_InputScriptFrame(benchmark::State& state) {
    qm::WorldOptions options;
    options.registry = &hooks().registry;
    qm::World world(std::move(options));
    for (const auto& setup : hooks().worldSetup) setup(world);
    const qm::InputScript s = script(static_cast<int>(state.range(0)));
    std::int64_t frame = 0;
    for (auto _ : state) {
        s.applyFrame(world, frame, hooks());
        frame = (frame + 1) % kPlayedFrames;
    }
}
BENCHMARK(BM_InputScriptFrame)->Arg(200)->Arg(1469)->Arg(15000);

}  // namespace
