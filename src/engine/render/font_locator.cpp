/*
 * Tries one fixed path first and starts an fc-match process only when that file is absent, so the
 * usual case costs a single file check.
 */
#include "engine/render/font_locator.h"

#include <cstdio>
#include <filesystem>

namespace qm {

std::string FontLocator::findDefault() {
    const char* known = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    std::error_code ec;
    if (std::filesystem::exists(known, ec)) return known;
    std::string out;
    if (FILE* pipe = popen("fc-match -f '%{file}' 'WenQuanYi Micro Hei:lang=zh-cn' 2>/dev/null", "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    // A match counts only when it names an existing file.
    if (!out.empty() && std::filesystem::exists(out, ec)) return out;
    return {};
}

}  // namespace qm
