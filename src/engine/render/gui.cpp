/*
 * Places text, buttons and boxes at given pixel rectangles in the current ImGui window. Each
 * drawing call first asks active, which needs both a context and an open frame.
 */
#include "engine/render/gui.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace qm {

bool Gui::active() {
    ImGuiContext* ctx = ImGui::GetCurrentContext();
    return ctx && ctx->WithinFrameScope;
}

void Gui::label(const Rect& r, const std::string& text, Color color) {
    if (!active()) return;
    ImGui::SetCursorScreenPos({r.x, r.y});
    // A wrap position of 0 means the window's edge.
    ImGui::PushTextWrapPos(r.width > 0 ? r.x + r.width : 0.0f);
    ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(color.r, color.g, color.b, color.a));
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopStyleColor();
    ImGui::PopTextWrapPos();
}

bool Gui::button(const Rect& r, const std::string& text) {
    if (!active()) return false;
    ImGui::SetCursorScreenPos({r.x, r.y});
    // The position becomes the ID, so equal captions in different places stay separate buttons:
    // (10, 20) gives 79190 + 2094580 = 2173770. A button that moves between press and release
    // counts as another one.
    ImGui::PushID(static_cast<int>(r.x * 7919.0f + r.y * 104729.0f));
    bool clicked = ImGui::Button(text.c_str(), {r.width, r.height});
    ImGui::PopID();
    return clicked;
}

void Gui::box(const Rect& r, const std::string& text) {
    if (!active()) return;
    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->AddRectFilled({r.x, r.y}, {r.x + r.width, r.y + r.height}, IM_COL32(24, 22, 56, 200), 6.0f);
    draw->AddRect({r.x, r.y}, {r.x + r.width, r.y + r.height}, IM_COL32(150, 130, 220, 220), 6.0f);
    if (text.empty()) return;
    ImVec2 size = ImGui::CalcTextSize(text.c_str());
    draw->AddText({r.x + (r.width - size.x) * 0.5f, r.y + 4.0f}, IM_COL32(236, 232, 255, 255), text.c_str());
}

}  // namespace qm
