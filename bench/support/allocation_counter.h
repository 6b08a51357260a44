#pragma once

#include <cstdint>

namespace qm::bench {

// Heap allocations made by this thread so far. Every benchmark binary counts them: the
// global operator new of the benchmarks bumps this counter.
std::uint64_t allocationCount();

// Allocations between construction and `count()`.
class AllocationScope {
public:
    AllocationScope() : start_(allocationCount()) {}
    std::uint64_t count() const { return allocationCount() - start_; }

private:
    std::uint64_t start_;
};

}  // namespace qm::bench
