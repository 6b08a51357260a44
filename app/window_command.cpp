/*
 * Runs the game in a window, or, when the first argument asks for it, one of the PNG tools
 * instead. For a game run the arguments become WindowArgs, and the input script and any record or
 * replay session are prepared before the window opens, so that their errors are reported without
 * one. Then come the runtime, the renderer and the GUI, the scene with its launch values, and last
 * the loop. Listeners and loop callbacks refer to locals of runWindowCommand, so the order in
 * which those are declared matters.
 */
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/record_replay.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/platform/game_loop.h"
#include "engine/platform/screen.h"
#include "engine/platform/window.h"
#include "engine/render/art_cache.h"
#include "engine/render/debug_overlay.h"
#include "engine/render/gl_render_backend.h"
#include "engine/render/gui_layer.h"
#include "engine/render/renderer.h"
#include "engine/runtime/content_location.h"
#include "engine/runtime/headless_runner.h"
#include "engine/runtime/input_script.h"
#include "engine/runtime/runtime_hooks.h"
#include "engine/runtime/scene_argument.h"
#include "engine/runtime/world_factory.h"

#include <stb_image.h>

#include <set>

namespace {

struct WindowArgs {
    std::string scene = "0";  // the menu
    std::string screenshot;
    // Negative means not given: --frames accepts nothing below 1, so the two cannot be confused.
    long long frames = -1;
    std::string input;
    std::string settingsDir;
    int width = 1280;
    int height = 720;
    bool overlay = false;
    bool shapes = false;
    // Remembers that --size was given, since an asked 1280x720 looks the same as the default.
    // checkRecordReplayOptions needs to know.
    bool sized = false;
    qm::LaunchValues launchValues;
    RecordReplayOptions recordReplay;
};

// Returns an empty string when the arguments are fine, else the message.
std::string parse(const std::vector<std::string>& args, const qm::RuntimeHooks& hooks, WindowArgs& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        if (a == "--scene") {
            if (!takeValue(args, i, out.scene)) return "--scene needs a path or build index";
        } else if (a == "--screenshot") {
            if (!takeValue(args, i, out.screenshot)) return "--screenshot needs a PNG path";
        } else if (a == "--frames") {
            // At least 1 here, while sim also accepts 0.
            if (!takeValue(args, i, v) || !parseWholeArgument(v, 1, kMaxFramesArgument, out.frames))
                return "--frames needs a whole number of frames, at least 1";
        } else if (a == "--input") {
            if (!takeValue(args, i, out.input)) return "--input needs a script file";
        } else if (a == "--settings-dir") {
            if (!takeValue(args, i, out.settingsDir)) return "--settings-dir needs a directory";
        } else if (a == "--size") {
            if (!takeValue(args, i, v) || !parseSizeArgument(v, 64, 16384, out.width, out.height))
                return "--size needs WIDTHxHEIGHT, each from 64 to 16384, for example 1280x720";
            out.sized = true;
        } else if (a == "--overlay") {
            out.overlay = true;
        } else if (a == "--shapes") {
            out.shapes = true;
        } else if (const qm::LaunchOption* game = hooks.findLaunchOption(a)) {
            // The game's options are asked before the record and replay ones, so a name known to
            // both would go to the game.
            std::string error;
            if (!takeValue(args, i, v)) return a + " needs " + game->valueName;
            if (!game->validate(v, error)) return error;
            out.launchValues.emplace_back(a, v);
        } else if (std::string problem; readRecordReplayOption(args, i, out.recordReplay, problem)) {
            // The option was recognised, but its value may still be bad: a filled problem says so.
            if (!problem.empty()) return problem;
        } else {
            return "unknown option '" + a + "' (see --help)";
        }
    }
    // The picture is taken after the last frame, so there has to be a last frame.
    if (!out.screenshot.empty() && out.frames < 0) return "--screenshot needs --frames N";
    // Rules between options can only be judged once all are read. The answer is passed on as it
    // is, empty when they go together.
    return checkRecordReplayOptions(out.recordReplay, !out.input.empty(), !out.screenshot.empty(), out.sized);
}

// Hidden check used by the screenshot test: the file is a PNG of the given size whose
// pixels are not all one colour. Exit 0 when it is, 1 when not.
int checkPng(const std::vector<std::string>& args) {
    // args[0] is the option's own name, so three operands make four arguments.
    long long w = 0, h = 0;
    if (args.size() != 4 || !parseWholeArgument(args[2], 1, 1 << 16, w) || !parseWholeArgument(args[3], 1, 1 << 16, h))
        return failCommand("--check-png needs PATH WIDTH HEIGHT");
    int width = 0, height = 0, channels = 0;
    // The 4 makes stb_image deliver four bytes a pixel whatever the file holds, which the steps of
    // 4 below rely on. channels receives the file's own count and is not used.
    unsigned char* pixels = stbi_load(args[1].c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        std::fprintf(stderr, "quillmoth: %s is not a readable PNG\n", args[1].c_str());
        return 1;
    }
    // Red, green and blue are packed into one number, so (1, 2, 3) becomes 0x010203; alpha is left
    // out. Counting stops at 4096 different colours, which bounds the set and is why the message
    // then says "at least".
    std::set<std::uint32_t> colours;
    for (long i = 0; i < static_cast<long>(width) * height && colours.size() < 4096; ++i)
        colours.insert(pixels[i * 4] << 16 | pixels[i * 4 + 1] << 8 | pixels[i * 4 + 2]);
    // Freed before the checks, so that their early returns have nothing to release.
    stbi_image_free(pixels);
    // Size is judged before colour, so a picture that fails both is reported for its size.
    if (width != w || height != h) {
        std::fprintf(stderr, "quillmoth: %s is %d x %d, expected %lld x %lld\n", args[1].c_str(), width, height, w, h);
        return 1;
    }
    if (colours.size() < 2) {
        std::fprintf(stderr, "quillmoth: %s is a single colour\n", args[1].c_str());
        return 1;
    }
    std::fprintf(stdout, "quillmoth: %s is a %d x %d PNG with %s%zu colours\n", args[1].c_str(), width, height,
                 colours.size() >= 4096 ? "at least " : "", colours.size());
    return 0;
}

// Hidden check used by the menu screenshot test: how many pixels of a region are light
// (text on the dark menus) and a hash of the region, so that two pictures can be compared
// where their texts are. Prints "light=<n> hash=<hex>"; exit 1 when the file cannot be read.
int pngRegion(const std::vector<std::string>& args) {
    long long x = 0, y = 0, w = 0, h = 0;
    // X and Y may be 0, but the width and height must be at least 1.
    if (args.size() != 6 || !parseWholeArgument(args[2], 0, 1 << 16, x) || !parseWholeArgument(args[3], 0, 1 << 16, y) ||
        !parseWholeArgument(args[4], 1, 1 << 16, w) || !parseWholeArgument(args[5], 1, 1 << 16, h))
        return failCommand("--png-region needs PATH X Y WIDTH HEIGHT");
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(args[1].c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        std::fprintf(stderr, "quillmoth: %s is not a readable PNG\n", args[1].c_str());
        return 1;
    }
    long light = 0;
    std::uint64_t hash = 1469598103934665603ull;
    // The region is cut off at the picture's edges: with x 1200 and w 200 in a picture 1280 wide,
    // columns 1200 to 1279 are read. A region wholly outside reads nothing and prints light=0 with
    // the starting hash.
    for (long long row = y; row < std::min<long long>(y + h, height); ++row)
        for (long long col = x; col < std::min<long long>(x + w, width); ++col) {
            const unsigned char* p = pixels + (row * width + col) * 4;
            // Light means that the three channels average above 190, a sum over 570: (200, 190,
            // 181) counts with 571, while (190, 190, 190) does not.
            if (p[0] + p[1] + p[2] > 3 * 190) ++light;
            // Each byte is mixed in before the multiplication, so the hash depends on the order of
            // the pixels as well as their values. Unsigned overflow wraps, which keeps the result
            // the same on every platform. Alpha is ignored.
            for (int c = 0; c < 3; ++c) hash = (hash ^ p[c]) * 1099511628211ull;
        }
    stbi_image_free(pixels);
    std::fprintf(stdout, "light=%ld hash=%016llx\n", light, static_cast<unsigned long long>(hash));
    return 0;
}

}  // namespace

int runWindowCommand(const std::vector<std::string>& args, const qm::RuntimeHooks& hooks) {
    // These are recognised only as the first argument and must come before parse, which would call
    // them unknown options. They get the whole list, their own name included.
    if (!args.empty() && args.front() == "--check-png") return checkPng(args);
    if (!args.empty() && args.front() == "--diff-png") return runPngDiff(args);
    if (!args.empty() && args.front() == "--png-region") return pngRegion(args);
    if (!args.empty() && args.front() == "--flat-png") return runPngFlat(args);
    WindowArgs options;
    if (std::string problem = parse(args, hooks, options); !problem.empty()) return failCommand(problem);

    std::string message;
    // The script and the session are declared before the runtime and so outlive it; the frame
    // listener below holds a reference to the script.
    qm::InputScript script;
    if (!options.input.empty() && !script.load(options.input, hooks, message)) return failCommand(message);
    RecordReplaySession session;
    const bool recordReplay = options.recordReplay.active();
    if (recordReplay && !session.prepare(options.recordReplay, hooks, message)) return failCommand(message);

    qm::WorldSetup setup;
    if (!qm::ContentLocator::locate(setup.contentDir, message)) return failCommand(message);

    qm::WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    std::unique_ptr<qm::Window> window = qm::Window::open(windowOptions, message);
    if (!window) return failCommand(message);

    // The world dies before the window, so GL objects go while the context lives.
    setup.settingsDir = qm::settingsDirectory(options.settingsDir);
    std::unique_ptr<qm::GameRuntime> runtime = qm::createRuntime(setup, hooks, message);
    if (!runtime) return failCommand(message);
    qm::World& world = runtime->world();

    qm::Application::of(world).setHasWindow(true);
    // The screen gets a plain pointer while the window stays owned here, so it is detached again
    // after the loop.
    qm::Screen::of(world).attach(window.get());
    // A screenshot keeps the asked size whatever the options ask of the screen.
    // So does a recorded or replayed session: sim plays it at 1280 x 720.
    qm::Screen::of(world).setPinned(!options.screenshot.empty() || recordReplay);
    // The world owns the renderer; this reference is good for as long as the runtime lives, which
    // covers the capture and the size printed at the end.
    auto& renderer = world.addSystem(std::make_unique<qm::Renderer>(std::make_unique<qm::GlRenderBackend>()));
    // Later starts load the painted art instead of painting it again.
    renderer.sprites().setCache(qm::ArtCache::inUserCacheDirectory());
    auto& gui = world.addSystem(std::make_unique<qm::GuiLayer>(window->sdlWindow(), window->glContext()));
    qm::DebugOverlay::of(world).setVisible(options.overlay);
    if (options.shapes) qm::DebugOverlay::of(world).toggleShapes();

    if (!qm::loadSceneArgument(world, options.scene, message)) return failCommand(message);
    // Applied once the scene is loaded, so that they meet the objects it brought in.
    hooks.applyLaunchValues(world, options.launchValues);
    // The script follows the world's own frame count, asked anew at the start of each frame.
    if (!options.input.empty())
        world.addFrameStartListener([&world, &script, &hooks] { script.applyFrame(world, world.time().frameCount(), hooks); });

    qm::LoopOptions loop;
    loop.frames = options.frames;
    // Starts true so that a run without a screenshot passes the check after the loop.
    bool saved = true;
    if (!options.screenshot.empty()) {
        // A fixed step makes the picture independent of how fast the machine draws: 120 frames are
        // always 2 seconds of play.
        loop.fixedFrameDelta = 1.0 / 60.0;
        // Captures by reference, which holds because the loop runs inside this function. A failure
        // is only noted here and reported after the loop.
        loop.afterLastFrame = [&] {
            std::string error;
            saved = renderer.captureNow(options.screenshot, error);
            if (!saved) message = "cannot save the screenshot: " + error;
        };
    }
    // The session is handed the loop options themselves, so it has to be attached before run
    // receives them.
    if (recordReplay) session.attach(world, hooks, loop);
    qm::GameLoop(world, *window, renderer, &gui).run(loop);
    qm::Screen::of(world).attach(nullptr);
    // Looked at before the session finishes, because finish is given the same message and could
    // overwrite the reason.
    if (!saved) return failCommand(message);
    if (recordReplay && !session.finish(world, message)) return failCommand(message);
    if (!options.screenshot.empty())
        std::fprintf(stdout, "quillmoth: saved %s (%d x %d)\n", options.screenshot.c_str(), renderer.screenWidth(),
                     renderer.screenHeight());
    return 0;
}
