#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context (through libepoxy) and Dear ImGui on
// top, with the DejaVu fonts loaded at the sizes the HUD draws with.
#include <string>

#include "platform/core/MathTypes.h"

struct SDL_Window;
struct ImFont;
union SDL_Event;

namespace cab::frontend {

struct WindowOptions {
    std::string title = "Cabinora";
    int width = 1280;
    int height = 720;
    bool hidden = false;  // offscreen runs (benchmarks, screenshots) still get a full framebuffer
    bool vsync = true;
};

class Window {
public:
    // Throws std::runtime_error with SDL's or the driver's message when no window can be made.
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Whether a display can be opened at all (tests skip without one).
    static bool DisplayAvailable();

    SDL_Window* sdl() const { return window_; }
    glm::ivec2 DrawableSize() const;
    glm::ivec2 WindowSize() const;
    std::string RendererName() const;  // the GL renderer string, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)"

    // ImGui frame around the HUD drawing; EndFrame renders ImGui's draw data into the framebuffer.
    void BeginFrame();
    void EndFrame();
    void Present();
    // Passes an event to ImGui (keyboard focus for the debug windows).
    void ProcessEvent(const SDL_Event& e);

    // The UI font nearest to `pixels` in size (regular or bold).
    ImFont* Font(float pixels, bool bold) const;

private:
    SDL_Window* window_ = nullptr;
    void* gl_ = nullptr;
    struct Fonts;
    Fonts* fonts_ = nullptr;
};

}  // namespace cab::frontend
