#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qm {

// Writes RGBA pixels (top row first) as a PNG file; false with `error` set on failure.
class PngWriter {
public:
    static bool write(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                      std::string& error);
};

}  // namespace qm
