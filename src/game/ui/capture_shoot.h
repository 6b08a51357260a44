#pragma once

#include <filesystem>

#include "engine/core/component.h"
#include "game/levels/screenshot_taker.h"

// Saves numbered screenshots, a development aid: with `jieping` set the key Q saves the
// screen as "map<num>.png" in the "screenshots" folder of the user's data directory
// ($XDG_DATA_HOME/quillmoth/, by default ~/.local/share/quillmoth/) and logs
// "已截图:" with the file's path.
class CaptureShoot final : public qm::Component, public ScreenshotTaker {
    QM_COMPONENT(CaptureShoot)

public:
    bool jieping = false;
    int num = 0;

    void CapruerScreen();
    // The level tour of the level switcher asks for one screenshot per level.
    void TakeScreenshot() override { CapruerScreen(); }

    // Where the screenshots go.
    static std::filesystem::path Folder();

    void visitFields(qm::FieldVisitor& v) override;
    void update() override;
};
