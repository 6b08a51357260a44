#pragma once

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace qm {

// Runs `work(i)` for every i in [0, count) on up to eight cores, each taking the next
// index as it finishes one: for painting generated images (their rows, or whole images
// of very different sizes) while the first frame waits. `work` must only touch what
// index i owns.
template <class Work>
void forEachInParallel(int count, Work work) {
    const int workers = std::min(count, std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8));
    if (workers <= 1) {
        for (int i = 0; i < count; ++i) work(i);
        return;
    }
    std::atomic<int> next{0};
    auto run = [&] {
        for (int i = next++; i < count; i = next++) work(i);
    };
    std::vector<std::thread> threads;
    for (int t = 1; t < workers; ++t) threads.emplace_back(run);
    run();
    for (std::thread& t : threads) t.join();
}

}  // namespace qm
