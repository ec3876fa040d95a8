#pragma once
// Puts the HUD's draw commands together into fewer draws. Drawn one widget after another, the HUD
// switches texture and program at almost every step (a panel's plain fill, its icon, its caption,
// the next panel's fill ...): a command is moved back to join an earlier one drawn the same way
// when nothing drawn between the two covers any of its pixels, so the picture stays exactly the
// same. Plain fills whose every corner is fully opaque are drawn without blending (PlainFill's
// opaque mode): a software renderer then writes their pixels without reading the ones below.
#include <imgui.h>

namespace cab::frontend {

// The callbacks that switch a draw list to untextured fills, blended or opaque. The list's own
// ImDrawCallback_ResetRenderState switches back to ImGui's program.
struct FillCallbacks {
    ImDrawCallback plain = nullptr;
    void* plainData = nullptr;
    ImDrawCallback opaque = nullptr;
    void* opaqueData = nullptr;
};

struct BatchStats {
    int drawsBefore = 0, drawsAfter = 0;  // commands that draw, callbacks not counted
    int switchesAfter = 0;                // program switches (callbacks) left
};

// Makes the next shape added to `list` a command of its own (ImGui runs shapes drawn alike into
// one), so that Rebatch can tell it from its neighbours: where it goes, and whether it is opaque.
void StartShape(ImDrawList& list);

// Regroups the commands `list` gained since its index buffer held `firstIndex` indices (it must
// have been drawing with ImGui's own program then, as after ResetRenderState) and leaves it ready
// to take more. Told by index rather than by command: ImGui folds an empty command into the one
// before it, so a fill switch added first can land in a command that was there already.
// Callbacks other than the fill switches stay where they are and nothing moves across them.
BatchStats Rebatch(ImDrawList& list, unsigned firstIndex, const FillCallbacks& fills);

}  // namespace cab::frontend
