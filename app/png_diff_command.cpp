#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <stb_image.h>

#include "app/commands.h"

namespace {

// A channel this far apart (of 255) counts as a difference; a pixel whose channels add up
// this much more in the first picture counts as brighter there.
constexpr int kChannelTolerance = 6;
constexpr int kBrighter = 30;

struct Picture {
    int width = 0;
    int height = 0;
    unsigned char* pixels = nullptr;
    ~Picture() { stbi_image_free(pixels); }
    bool load(const std::string& path) {
        int channels = 0;
        pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
        return pixels != nullptr;
    }
};

}  // namespace

// Hidden check used by the screenshot tests: compares two PNGs of one size and reports, for
// the box given in pixels from the top left, how many pixels inside are brighter in the first
// picture and how many outside differ at all. Exit 0 when both pictures could be compared.
int runPngDiff(const std::vector<std::string>& args) {
    double box[4] = {};
    if (args.size() != 7) return failCommand("--diff-png needs FIRST SECOND X Y WIDTH HEIGHT");
    for (int i = 0; i < 4; ++i)
        if (!parseNumberArgument(args[3 + i], box[i])) return failCommand("--diff-png: the box needs four numbers");
    Picture a;
    Picture b;
    if (!a.load(args[1])) return failCommand(args[1] + " is not a readable PNG");
    if (!b.load(args[2])) return failCommand(args[2] + " is not a readable PNG");
    if (a.width != b.width || a.height != b.height) return failCommand("--diff-png: the pictures differ in size");
    long brighterInside = 0;
    long differingOutside = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const unsigned char* p = a.pixels + (static_cast<long>(y) * a.width + x) * 4;
            const unsigned char* q = b.pixels + (static_cast<long>(y) * b.width + x) * 4;
            const bool inside = x >= box[0] && y >= box[1] && x < box[0] + box[2] && y < box[1] + box[3];
            if (inside) {
                if ((p[0] + p[1] + p[2]) - (q[0] + q[1] + q[2]) >= kBrighter) ++brighterInside;
            } else if (std::abs(p[0] - q[0]) > kChannelTolerance || std::abs(p[1] - q[1]) > kChannelTolerance ||
                       std::abs(p[2] - q[2]) > kChannelTolerance) {
                ++differingOutside;
            }
        }
    std::printf("brighter inside %ld, differing outside %ld\n", brighterInside, differingOutside);
    return 0;
}

// Hidden check used by the screenshot tests: the most common colour of the box (pixels
// from the top left, channels in steps of 8 so a gradient's dithering counts as one) and
// how many of the box's pixels have it. A bare band of one colour shows as a large share.
// Exit 0 when the picture could be read.
int runPngFlat(const std::vector<std::string>& args) {
    double box[4] = {};
    if (args.size() != 6) return failCommand("--flat-png needs PICTURE X Y WIDTH HEIGHT");
    for (int i = 0; i < 4; ++i)
        if (!parseNumberArgument(args[2 + i], box[i])) return failCommand("--flat-png: the box needs four numbers");
    Picture a;
    if (!a.load(args[1])) return failCommand(args[1] + " is not a readable PNG");
    std::vector<long> counts(32 * 32 * 32, 0);
    long inside = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            if (x < box[0] || y < box[1] || x >= box[0] + box[2] || y >= box[1] + box[3]) continue;
            ++inside;
            const unsigned char* p = a.pixels + (static_cast<long>(y) * a.width + x) * 4;
            ++counts[static_cast<std::size_t>((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3))];
        }
    std::size_t top = 0;
    for (std::size_t k = 1; k < counts.size(); ++k)
        if (counts[k] > counts[top]) top = k;
    std::printf("most common %zu %zu %zu: %ld of %ld\n", (top >> 10) << 3, ((top >> 5) & 31) << 3, (top & 31) << 3,
                counts[top], inside);
    return 0;
}
