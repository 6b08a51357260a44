// One libFuzzer program per target; QM_FUZZ_TARGET names it (see cmake/fuzz.cmake).
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_targets.h"

namespace {

const qm::fuzz::Target& target() {
    // Looked up on the first input and kept for the rest. An unknown name aborts at once, so a
    // wrong build setting cannot pass for a run without findings.
    static const qm::fuzz::Target* t = [] {
        const qm::fuzz::Target* found = qm::fuzz::findTarget(QM_FUZZ_TARGET);
        if (!found) {
            std::fprintf(stderr, "no fuzz target named %s\n", QM_FUZZ_TARGET);
            std::abort();
        }
        return found;
    }();
    return *t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { return target().run(data, size); }
