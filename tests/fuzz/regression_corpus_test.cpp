// Replays every stored fuzz input (tests/fuzz/corpus/<target>/) through its target, as CI
// does under the sanitizers: the inputs that found faults keep them fixed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/fuzz_targets.h"

namespace {

std::filesystem::path corpusRoot() { return std::filesystem::path(QM_CONTENT_DIR).parent_path() / "tests/fuzz/corpus"; }

TEST(FuzzRegressionCorpus, EveryStoredInputRunsCleanThroughItsTarget) {
    std::size_t replayed = 0;
    for (const qm::fuzz::Target& target : qm::fuzz::targets()) {
        const std::filesystem::path dir = corpusRoot() / target.name;
        ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (!entry.is_regular_file()) continue;
            SCOPED_TRACE(entry.path().string());
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            const std::string input = bytes.str();
            EXPECT_EQ(target.run(reinterpret_cast<const std::uint8_t*>(input.data()), input.size()), 0);
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0u);
    qm::fuzz::releaseSharedWorlds();
}

}  // namespace
