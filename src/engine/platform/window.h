#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/display_device.h"

struct SDL_Window;

namespace qm {

struct WindowOptions {
    std::string title = "Quillmoth";
    int width = 1280;
    int height = 720;
    bool fullScreen = false;
    bool vsync = true;
    bool hidden = false;
};

// The desktop window with its OpenGL 3.3 core context (functions through libepoxy),
// resizable, with vsync when the driver allows it.
class Window final : public DisplayDevice {
public:
    // Null with `error` set when SDL or OpenGL cannot start.
    static std::unique_ptr<Window> open(const WindowOptions& options, std::string& error);
    ~Window() override;

    SDL_Window* sdlWindow() const { return window_; }
    void* glContext() const { return context_; }
    // Size of the GL back buffer in pixels (larger than the window on high-density screens).
    void drawableSize(int& width, int& height) const;
    void swap();

    void setResolution(int width, int height, bool fullScreen) override;
    std::vector<Resolution> resolutions() const override;
    Resolution currentResolution() const override;
    int width() const override;
    int height() const override;
    bool fullScreen() const override;
    std::string title() const override;
    void raise() override;
    void setBordered(bool bordered) override;
    bool displayBounds(int& x, int& y, int& width, int& height) const override;
    void placeWindow(int x, int y, int width, int height) override;

private:
    Window(SDL_Window* window, void* context) : window_(window), context_(context) {}
    SDL_Window* window_;
    void* context_;
};

}  // namespace qm
