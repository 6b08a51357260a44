#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/render/art_cache.h"
#include "engine/render/procedural/pixel_canvas.h"
#include "engine/render/procedural/prop_art.h"
#include "engine/render/procedural/sprite_library.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

struct ArtCacheTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qm_art_cache_" + std::to_string(std::random_device{}()));
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::vector<std::uint8_t> image(int w, int h, std::uint8_t seed) {
        std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(i * 7 + seed);
        return out;
    }
    std::string bytesOf(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void write(const fs::path& p, const std::string& bytes) {
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
};

TEST_F(ArtCacheTest, KeepsAnImageForTheSameProgramNameAndSizeOnly) {
    ArtCache cache(dir, "build 1");
    std::vector<std::uint8_t> out;
    EXPECT_FALSE(cache.load("Sky", 4, 3, out)) << "nothing kept yet";
    const auto sky = image(4, 3, 1);
    cache.store("Sky", 4, 3, sky);
    ASSERT_TRUE(cache.load("Sky", 4, 3, out));
    EXPECT_EQ(out, sky);
    // Another build, another size or another image does not take it.
    std::vector<std::uint8_t> untouched{9};
    EXPECT_FALSE(ArtCache(dir, "build 2").load("Sky", 4, 3, untouched));
    EXPECT_FALSE(cache.load("Sky", 3, 4, untouched));
    EXPECT_FALSE(cache.load("Stars", 4, 3, untouched));
    EXPECT_EQ(untouched, std::vector<std::uint8_t>{9}) << "a refused file leaves the pixels alone";
    // A name that is not a plain file name stays inside the cache directory.
    cache.store("../up/and away", 4, 3, sky);
    EXPECT_EQ(cache.fileOf("../up/and away").parent_path(), dir);
    ASSERT_TRUE(cache.load("../up/and away", 4, 3, out));
}

TEST_F(ArtCacheTest, DamagedOrForeignFilesAreIgnoredAndPaintedOver) {
    ArtCache cache(dir, "build 1");
    const auto pixels = image(8, 8, 3);
    cache.store("Moon", 8, 8, pixels);
    const fs::path file = cache.fileOf("Moon");
    const std::string good = bytesOf(file);
    std::string flipped = good;
    flipped[flipped.size() - 5] ^= 0x10;
    std::string foreign = good;
    foreign[0] = 'X';
    const std::string cases[][2] = {{"empty", ""},
                                    {"truncated", good.substr(0, good.size() - 1)},
                                    {"header only", good.substr(0, 32)},
                                    {"one byte more", good + "!"},
                                    {"a pixel changed", flipped},
                                    {"another kind of file", foreign},
                                    {"text", std::string(good.size(), 'a')}};
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        write(file, bytes);
        std::vector<std::uint8_t> out;
        EXPECT_FALSE(cache.load("Moon", 8, 8, out));
        cache.store("Moon", 8, 8, pixels);
        ASSERT_TRUE(cache.load("Moon", 8, 8, out));
        EXPECT_EQ(out, pixels);
    }
    // A directory where the file should be: ignored, and storing fails quietly.
    fs::remove(file);
    fs::create_directories(file);
    std::vector<std::uint8_t> out;
    EXPECT_FALSE(cache.load("Moon", 8, 8, out));
    cache.store("Moon", 8, 8, pixels);
    EXPECT_FALSE(cache.load("Moon", 8, 8, out));
    // A cache directory that cannot be made: nothing kept, nothing thrown.
    write(dir / "blocked", "x");
    ArtCache blocked(dir / "blocked" / "inside", "build 1");
    blocked.store("Moon", 8, 8, pixels);
    EXPECT_FALSE(blocked.load("Moon", 8, 8, out));
}

// The sprite library paints through the cache: a later library loads the same pixels
// (even from a damaged cache, which it paints over).
TEST_F(ArtCacheTest, TheSpriteLibraryLoadsWhatAnEarlierOnePainted) {
    auto cache = std::make_shared<ArtCache>(dir, "build 1");
    SpriteLibrary first;
    first.setCache(cache);
    const auto painted = first.find("Moon")->texture->pixels();
    ASSERT_TRUE(fs::exists(cache->fileOf("Moon")));
    std::ofstream(cache->fileOf("Stars"), std::ios::binary) << "not an image";
    SpriteLibrary second;
    second.setCache(cache);
    EXPECT_EQ(second.find("Moon")->texture->pixels(), painted);
    SpriteLibrary plain;
    EXPECT_EQ(second.find("Stars")->texture->pixels(), plain.find("Stars")->texture->pixels());
}

// Art added at run time may be painted from data files, which the program's stamp does not
// cover: it is painted every run, never kept or loaded.
TEST_F(ArtCacheTest, ArtAddedAtRunTimeIsNeverKept) {
    auto cache = std::make_shared<ArtCache>(dir, "build 1");
    std::uint8_t shade = 10;
    const auto piece = [&shade] {
        return ArtPiece{"FromData", 4, 4, {0.5f, 0.5f}, 100.0f, false, [s = shade](PixelCanvas& c) {
                            c.setPixel(0, 0, Color::rgb8(s, s, s));
                        }};
    };
    SpriteLibrary first;
    first.setCache(cache);
    first.add(piece());
    const auto before = first.find("FromData")->texture->pixels();
    EXPECT_FALSE(fs::exists(cache->fileOf("FromData")));
    shade = 200;  // the data changed
    SpriteLibrary second;
    second.setCache(cache);
    second.add(piece());
    EXPECT_NE(second.find("FromData")->texture->pixels(), before);
}

}  // namespace
}  // namespace qm
