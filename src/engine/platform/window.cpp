/*
 * Opens an SDL window with an OpenGL context and answers size and mode questions by asking SDL
 * each time, so no copy can go stale. open either returns a complete window or undoes its steps in
 * reverse order and reports why; the destructor undoes the same steps, context first. Where SDL
 * cannot tell the window's display, display 0 is used.
 */
#include "engine/platform/window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

namespace qm {

std::unique_ptr<Window> Window::open(const WindowOptions& o, std::string& error) {
    // SDL counts subsystem starts, so each later failure path, and the destructor, must quit these
    // same three flags once.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("cannot start video: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullScreen) flags |= SDL_WINDOW_FULLSCREEN;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    SDL_Window* w = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!w) {
        error = std::string("cannot open the window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        return nullptr;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        return nullptr;
    }
    // The context must be current before epoxy can read its version, given as major times 10 plus
    // minor: 3.3 is 33, and a 21 is reported as 2.1.
    SDL_GL_MakeCurrent(w, ctx);
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        SDL_GL_DeleteContext(ctx);
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
        return nullptr;
    }
    // An interval of -1 asks for adaptive vsync, which shows a late frame at once; where that is
    // refused, plain vsync is tried, and a second refusal is let pass.
    if (o.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!o.vsync) SDL_GL_SetSwapInterval(0);
    return std::unique_ptr<Window>(new Window(w, ctx));
}

Window::~Window() {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

void Window::drawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void Window::swap() { SDL_GL_SwapWindow(window_); }

void Window::setResolution(int width, int height, bool fullScreen) {
    if (fullScreen) {
        SDL_DisplayMode mode{};
        // The unknown format and refresh rate 0 leave those to SDL. The closest mode may be larger
        // than asked; when none is large enough, the window's display mode is left as it was.
        SDL_DisplayMode want{SDL_PIXELFORMAT_UNKNOWN, width, height, 0, nullptr};
        int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
        if (SDL_GetClosestDisplayMode(display, &want, &mode)) SDL_SetWindowDisplayMode(window_, &mode);
        SDL_SetWindowSize(window_, width, height);
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN);
    } else {
        // Full screen is left first, since the size and position are meant for the ordinary
        // window.
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, width, height);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

std::vector<Resolution> Window::resolutions() const {
    std::vector<Resolution> out;
    int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    int n = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < n; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(display, i, &m) != 0) continue;
        Resolution r{m.w, m.h, m.refresh_rate};
        // SDL can list the same size and rate once per pixel format, so repeats are dropped; 1920
        // x 1080 at 60 and at 144 Hz both stay. SDL's order, largest first, is kept.
        if (std::find(out.begin(), out.end(), r) == out.end()) out.push_back(r);
    }
    // Also covers an error from SDL, whose negative count skips the loop: callers get at least one
    // entry.
    if (out.empty()) out.push_back(currentResolution());
    return out;
}

Resolution Window::currentResolution() const {
    SDL_DisplayMode m{};
    int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
    if (SDL_GetCurrentDisplayMode(display, &m) == 0) return {m.w, m.h, m.refresh_rate};
    return {width(), height(), 0};
}

int Window::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int Window::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

// SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit as well, so both kinds of full screen count.
bool Window::fullScreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

std::string Window::title() const {
    const char* t = SDL_GetWindowTitle(window_);
    return t ? t : "";
}

void Window::raise() { SDL_RaiseWindow(window_); }

void Window::setBordered(bool bordered) { SDL_SetWindowBordered(window_, bordered ? SDL_TRUE : SDL_FALSE); }

bool Window::displayBounds(int& x, int& y, int& width, int& height) const {
    SDL_Rect r;
    // On failure the four outputs keep their values.
    if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &r) != 0) return false;
    x = r.x;
    y = r.y;
    width = r.w;
    height = r.h;
    return true;
}

void Window::placeWindow(int x, int y, int width, int height) {
    SDL_SetWindowSize(window_, width, height);
    SDL_SetWindowPosition(window_, x, y);
    // Makes a window visible that was opened with the hidden option.
    SDL_ShowWindow(window_);
}

}  // namespace qm
