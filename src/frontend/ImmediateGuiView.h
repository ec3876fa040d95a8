#pragma once
// The immediate-mode pass's buttons and labels (OnGUI), drawn over the HUD like the engine's
// default skin, and pressed with the pointer: a release inside the button the press began in
// queues the click the next pass answers (Gui::QueueClick, as automation's tap does).
#include <optional>

#include "frontend/UiRenderer.h"
#include "platform/ui/ImmediateGui.h"

namespace cab::frontend {

class ImmediateGuiView {
public:
    void Draw(ImDrawList* dl, const GuiSpace& space, const FontSource& fonts) const;
    // True when the press fell on a drawn button (it is then the GUI's, not the HUD's).
    bool Press(Vector2 gui, const GuiSpace& space);
    bool Release(Vector2 gui, const GuiSpace& space);

private:
    static std::optional<Rect> ButtonAt(Vector2 guiPixels);
    std::optional<Rect> pressed_;
};

}  // namespace cab::frontend
