/*
 * Turns command-line text into checked values, and errors into one stderr line with status 2. The
 * number parsers stack: a size is two whole numbers, and a whole number is a finite number that
 * also passes a fraction and a range test. An output is written only after its text has passed.
 * The option readers move the caller's index onto the value, so the caller's own loop increment
 * reaches the next option.
 */
#include <charconv>
#include <cmath>
#include <cstdio>

#include "app/commands.h"
#include "engine/runtime/runtime_hooks.h"

int failCommand(const std::string& message) {
    std::fprintf(stderr, "quillmoth: %s\n", message.c_str());
    return 2;
}

bool takeValue(const std::vector<std::string>& args, std::size_t& i, std::string& out) {
    if (i + 1 >= args.size()) return false;
    out = args[++i];
    return true;
}

bool parseNumberArgument(const std::string& text, double& out) {
    // The whole text must be the number: no spaces, no trailing letters, no nan or inf.
    double value = 0.0;
    const char* end = text.data() + text.size();
    // from_chars stops at the first character it cannot use, so "12px" leaves `ptr` short of `end`
    // and is refused.
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return false;
    out = value;
    return true;
}

bool parseWholeArgument(const std::string& text, long long min, long long max, long long& out) {
    double value = 0.0;
    // Compared as doubles before any cast: 1e300 frames is refused, not undefined.
    if (!parseNumberArgument(text, value) || std::floor(value) != value || value < static_cast<double>(min) ||
        value > static_cast<double>(max))
        return false;
    out = static_cast<long long>(value);
    return true;
}

bool parseSizeArgument(const std::string& text, int min, int max, int& width, int& height) {
    // Splits at the first x: "1280x720" gives "1280" and "720", while a second x ends up in the
    // height's text and fails there.
    std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long long w = 0, h = 0;
    if (!parseWholeArgument(text.substr(0, x), min, max, w) || !parseWholeArgument(text.substr(x + 1), min, max, h))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool takeSceneOrLevel(const std::vector<std::string>& args, std::size_t& i, const qm::RuntimeHooks& hooks,
                      std::string& scene, std::string& level, std::string& problem) {
    const std::string& a = args[i];
    if (a != "--scene" && a != "--level") return false;
    // A missing value still returns true, so the caller reports `problem` and not an unknown
    // option.
    if (i + 1 >= args.size() || args[i + 1].empty()) {
        problem = a == "--scene" ? "--scene needs a path or build index" : "--level needs N";
        return true;
    }
    // `a` was bound before `i` moves, so it still names the option below.
    const std::string& v = args[++i];
    if (a == "--scene") {
        scene = v;
        return true;
    }
    const qm::LaunchOption* option = hooks.findLaunchOption("--level");
    if (!option) problem = "this build has no levels";
    else if (option->validate(v, problem)) level = v;
    return true;
}
