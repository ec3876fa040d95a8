#pragma once
// Untextured fills for the HUD's plain rectangles. ImGui's own program multiplies every fragment
// by a texture sample (its font atlas's white pixel, for plain shapes); a software renderer pays
// for that sample and the blend that follows at more than twice the cost of a blended colour
// alone (Mesa's llvmpipe: about 8 against 3.4 ns a pixel), and the HUD's panels cover more than
// half of the screen. Switched on and off inside an ImGui draw list with draw callbacks, so the
// plain shapes keep their place in the list between the text and pictures around them. Fully
// opaque fills can be drawn without blending (the opaque mode), which gives the same pixels.
#include <epoxy/gl.h>

#include <memory>

#include "frontend/DrawBatcher.h"

namespace cab::frontend {

class GlProgram;

class PlainFill {
public:
    PlainFill();
    ~PlainFill();
    PlainFill(const PlainFill&) = delete;
    PlainFill& operator=(const PlainFill&) = delete;

    // What `list` draws next is drawn untextured (Begin) or with ImGui's own state again (End).
    void Begin(ImDrawList& list);
    static void End(ImDrawList& list);
    // The callbacks that switch to plain fills, blended and opaque, for DrawBatcher.
    FillCallbacks Callbacks();

private:
    static void Use(const ImDrawList* list, const ImDrawCmd* cmd);
    static void UseOpaque(const ImDrawList* list, const ImDrawCmd* cmd);
    bool Bind(bool blend);
    bool Make();

    std::unique_ptr<GlProgram> program_;
    GLint projection_ = -1;
    bool failed_ = false;
};

}  // namespace cab::frontend
