#pragma once

#include <algorithm>
#include <thread>
#include <vector>

namespace qm {

// Runs `row(y)` for every y in [0, height), the rows split in bands over the cores: for
// painting generated images while the first frame waits. `row` must only write its row.
template <class Row>
void forEachRowInParallel(int height, Row row) {
    const int workers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    auto band = [&](int from, int to) {
        for (int y = from; y < to; ++y) row(y);
    };
    if (workers == 1 || height < 2 * workers) {
        band(0, height);
        return;
    }
    std::vector<std::thread> threads;
    const int step = (height + workers - 1) / workers;
    for (int from = step; from < height; from += step) threads.emplace_back(band, from, std::min(height, from + step));
    band(0, std::min(height, step));
    for (std::thread& t : threads) t.join();
}

}  // namespace qm
