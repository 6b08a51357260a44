/*
 * Owns the ImGui context and runs one whole GUI frame per gui call, from input through the world's
 * GUI phase to OpenGL drawing. Events should reach processEvent before gui so that the new frame
 * sees them. The two wants methods report whether ImGui claims the mouse or keyboard.
 */
#include "engine/render/gui_layer.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include "engine/core/world.h"
#include "engine/render/debug_overlay.h"
#include "engine/render/font_locator.h"

namespace qm {

namespace {

void applyStyle() {
    ImGui::StyleColorsDark();
    ImGuiStyle& s = ImGui::GetStyle();
    s.WindowRounding = 8.0f;
    s.FrameRounding = 6.0f;
    s.GrabRounding = 6.0f;
    s.WindowBorderSize = 1.0f;
    ImVec4* c = s.Colors;
    c[ImGuiCol_WindowBg] = ImVec4(0.07f, 0.06f, 0.18f, 0.92f);
    c[ImGuiCol_Border] = ImVec4(0.55f, 0.48f, 0.85f, 0.5f);
    c[ImGuiCol_Button] = ImVec4(0.26f, 0.21f, 0.5f, 0.9f);
    c[ImGuiCol_ButtonHovered] = ImVec4(0.4f, 0.32f, 0.72f, 1.0f);
    c[ImGuiCol_ButtonActive] = ImVec4(0.98f, 0.74f, 0.36f, 1.0f);
    c[ImGuiCol_Header] = ImVec4(0.26f, 0.21f, 0.5f, 0.8f);
    c[ImGuiCol_HeaderHovered] = ImVec4(0.4f, 0.32f, 0.72f, 0.9f);
    c[ImGuiCol_TitleBgActive] = ImVec4(0.2f, 0.16f, 0.42f, 1.0f);
    c[ImGuiCol_Text] = ImVec4(0.93f, 0.91f, 1.0f, 1.0f);
}

}  // namespace

GuiLayer::GuiLayer(SDL_Window* window, void* glContext) : window_(window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no layout file next to the game
    // Styling needs the context created above.
    applyStyle();
    // ImGui's built-in fallback font has no Chinese glyphs, so only a font file found here can
    // show Chinese text.
    std::string font = FontLocator::findDefault();
    if (!font.empty())
        io.Fonts->AddFontFromFileTTF(font.c_str(), 20.0f, nullptr, io.Fonts->GetGlyphRangesChineseSimplifiedCommon());
    else
        io.Fonts->AddFontDefault();
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

// Both backends keep their data in the context, so it is destroyed last.
GuiLayer::~GuiLayer() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void GuiLayer::processEvent(const SDL_Event& event) { ImGui_ImplSDL2_ProcessEvent(&event); }

bool GuiLayer::wantsMouse() const { return ImGui::GetIO().WantCaptureMouse; }
bool GuiLayer::wantsKeyboard() const { return ImGui::GetIO().WantCaptureKeyboard; }

void GuiLayer::gui(World& world) {
    // The backends go first because they supply the display size and input that NewFrame reads.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    // One borderless, see-through window over the whole screen holds every onGui call.
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(vp->Pos);
    ImGui::SetNextWindowSize(vp->Size);
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                             ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                             ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                             ImGuiWindowFlags_NoScrollWithMouse;
    ImGui::Begin("##ongui", nullptr, flags);
    world.runGuiPhase();
    ImGui::End();
    // Drawn after End so that it is not part of the full-screen window, and before Render, which
    // closes the frame.
    if (auto* overlay = world.system<DebugOverlay>()) overlay->draw(world);
    ImGui::Render();
    int w = 0, h = 0;
    // The drawable size is in pixels and can exceed the window size on high-density displays.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // Earlier passes may have left a render target bound, and the GUI belongs on the window.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace qm
