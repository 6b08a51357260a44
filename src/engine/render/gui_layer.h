#pragma once

#include "engine/core/engine_system.h"

struct SDL_Window;
union SDL_Event;

namespace qm {

class World;

// The immediate-mode GUI over the rendered frame (Dear ImGui on SDL2 and OpenGL 3): runs
// every component's onGui, then the debug overlay. Uses a font that covers Chinese.
class GuiLayer final : public EngineSystem {
public:
    GuiLayer(SDL_Window* window, void* glContext);
    ~GuiLayer() override;
    GuiLayer(const GuiLayer&) = delete;
    GuiLayer& operator=(const GuiLayer&) = delete;

    void processEvent(const SDL_Event& event);
    // Whether the GUI wants the mouse or keyboard this frame (hovering a window, typing).
    bool wantsMouse() const;
    bool wantsKeyboard() const;

    void gui(World& world) override;

private:
    SDL_Window* window_;
};

}  // namespace qm
