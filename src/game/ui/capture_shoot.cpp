/*
 * Asks the renderer for a capture into a numbered PNG file and logs the path when it succeeds. The
 * key check and the level tour share one method, and `jieping` gates only the key.
 */
#include "game/ui/capture_shoot.h"

#include <cstdlib>
#include <system_error>

#include "engine/core/world.h"
#include "engine/data/field_visitor.h"
#include "engine/input/input_map.h"
#include "engine/log/log.h"
#include "engine/render/renderer.h"

void CaptureShoot::visitFields(qm::FieldVisitor& v) {
    v.field("jieping", jieping, "the key Q saves a screenshot");
    v.field("num", num, "number of the next screenshot file");
}

std::filesystem::path CaptureShoot::Folder() {
    std::filesystem::path base;
    // A variable that is set but empty counts as unset. With neither variable usable, the system's
    // temporary folder is the base.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) base = data;
    else if (const char* home = std::getenv("HOME"); home && *home) base = std::filesystem::path(home) / ".local/share";
    else base = std::filesystem::temp_directory_path();
    return base / "quillmoth" / "screenshots";
}

void CaptureShoot::update() {
    if (jieping && qm::InputMap::of(world()).getKeyDown("q")) CapruerScreen();
}

void CaptureShoot::CapruerScreen() {
    const std::filesystem::path folder = Folder();
    // With an error_code the call reports failure here instead of throwing; a folder that already
    // exists is not an error.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        qm::Log::error("Cannot make the screenshot folder " + folder.string() + ": " + error.message());
        return;
    }
    const std::filesystem::path file = folder / ("map" + std::to_string(num) + ".png");
    // Advanced at the request, not on completion, so captures asked for in quick succession get
    // different names, and a failed one leaves a gap.
    ++num;
    qm::Renderer::of(world()).requestCapture(file.string(), [](bool ok, const std::string& path) {
        if (ok) qm::Log::info("已截图:" + path);
    });
}
