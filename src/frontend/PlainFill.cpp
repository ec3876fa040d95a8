#include "frontend/PlainFill.h"

#include <imgui.h>

#include <stdexcept>
#include <string>

#include "frontend/GlProgram.h"
#include "platform/core/Debug.h"

namespace cab::frontend {

PlainFill::PlainFill() = default;
PlainFill::~PlainFill() = default;

void PlainFill::Begin(ImDrawList& list) {
    list.AddCallback(&PlainFill::Use, this);
}

void PlainFill::End(ImDrawList& list) {
    list.AddCallback(ImDrawCallback_ResetRenderState, nullptr);
}

// Made on first use, while ImGui's program is bound: the vertex attributes must sit where its
// vertex array puts them.
bool PlainFill::Make() {
    GLint current = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &current);
    const GLint pos = current ? glGetAttribLocation(static_cast<GLuint>(current), "Position") : -1;
    const GLint col = current ? glGetAttribLocation(static_cast<GLuint>(current), "Color") : -1;
    if (pos < 0 || col < 0) {
        Debug::LogWarning("HUD: ImGui's program has no Position/Color attributes; plain fills stay textured");
        return false;
    }
    const std::string vs = "#version 330 core\nlayout(location = " + std::to_string(pos) +
                           ") in vec2 Position;\nlayout(location = " + std::to_string(col) +
                           ") in vec4 Color;\nuniform mat4 ProjMtx;\nout vec4 Frag_Color;\n"
                           "void main() {\n    Frag_Color = Color;\n"
                           "    gl_Position = ProjMtx * vec4(Position.xy, 0, 1);\n}\n";
    const char* fs =
        "#version 330 core\nin vec4 Frag_Color;\nlayout(location = 0) out vec4 Out_Color;\n"
        "void main() {\n    Out_Color = Frag_Color;\n}\n";
    try {
        program_ = std::make_unique<GlProgram>(vs.c_str(), fs);
    } catch (const std::exception& e) {
        Debug::LogWarning(std::string("HUD: plain fills stay textured: ") + e.what());
        return false;
    }
    projection_ = program_->Uniform("ProjMtx");
    return true;
}

FillCallbacks PlainFill::Callbacks() {
    return {&PlainFill::Use, this, &PlainFill::UseOpaque, this};
}

void PlainFill::Use(const ImDrawList*, const ImDrawCmd* cmd) {
    if (auto* self = static_cast<PlainFill*>(cmd->UserCallbackData)) self->Bind(true);
}

void PlainFill::UseOpaque(const ImDrawList*, const ImDrawCmd* cmd) {
    if (auto* self = static_cast<PlainFill*>(cmd->UserCallbackData)) self->Bind(false);
}

// Without the program (it failed to build) ImGui's state is left as it is: the fills are drawn
// textured and blended as before.
bool PlainFill::Bind(bool blend) {
    if (failed_) return false;
    if (!program_ && !Make()) {
        failed_ = true;
        return false;
    }
    // The same projection ImGui sets up (its space from DisplayPos, y down, GL's lower-left
    // clip origin).
    const ImDrawData* d = ImGui::GetDrawData();
    if (!d) return false;
    const float l = d->DisplayPos.x, r = d->DisplayPos.x + d->DisplaySize.x;
    const float t = d->DisplayPos.y, b = d->DisplayPos.y + d->DisplaySize.y;
    const float m[16] = {2.0f / (r - l),    0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1, 0, (r + l) / (l - r),
                         (t + b) / (b - t), 0, 1};
    glUseProgram(program_->id());
    glUniformMatrix4fv(projection_, 1, GL_FALSE, m);
    // Every fill after an opaque one is blended again; ImGui's own state (ResetRenderState)
    // blends too.
    if (blend)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    return true;
}

}  // namespace cab::frontend
