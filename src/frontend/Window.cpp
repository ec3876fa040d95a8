/*
 * Owns the SDL window, its OpenGL 3.3 core context and the ImGui context with its fonts. The
 * constructor builds them in that order and the destructor takes them down in reverse, because
 * each layer needs the one below it. A frame runs from BeginFrame through the caller's ImGui calls
 * to EndFrame, which draws them over what the framebuffer already holds, and then Present shows
 * it. SDL events have to go through ProcessEvent for ImGui to see them.
 */
#include "frontend/Window.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace cab::frontend {

namespace {

constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Ascending order matters: Font takes the first size that is large enough and falls back to the
// last.
constexpr float kSizes[] = {14, 20, 28, 40, 56};

// Latin with its extensions, punctuation, currency, arrows and the common symbols (stars, ticks).
const ImWchar kWideRanges[] = {0x0020, 0x024F, 0x2000, 0x206F, 0x20A0, 0x20CF, 0x2190,
                               0x21FF, 0x2600, 0x26FF, 0x2700, 0x27BF, 0};
// Pairs of first and last code point, ended by 0. ImGui keeps the pointer until the atlas is
// built, so these arrays must outlive the constructor.
const ImWchar kNarrowRanges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x2605, 0x2606, 0x2713, 0x2717, 0};

}  // namespace

struct Window::Fonts {
    std::vector<std::pair<float, ImFont*>> regular, bold;
};

// Needs a non-empty DISPLAY or WAYLAND_DISPLAY, then proves it by starting SDL video and stopping
// it again. If video is already running, that is answer enough.
bool Window::DisplayAvailable() {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    if ((!d || !*d) && (!w || !*w)) return false;
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

Window::Window(const WindowOptions& o) {
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as touches
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("SDL video: ") + SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                               o.height, flags);
    if (!window_) {
        // Copied before the cleanup, whose own SDL calls could replace the message. The destructor
        // does not run when a constructor throws, so each failure path undoes the earlier steps
        // itself.
        std::string err = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("SDL window: " + err);
    }
    gl_ = SDL_GL_CreateContext(window_);
    if (!gl_) {
        std::string err = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("OpenGL 3.3 core context: " + err);
    }
    SDL_GL_MakeCurrent(window_, gl_);
    SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Keeps ImGui from saving its window layout to a file in the working directory.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    fonts_ = new Fonts;
    const bool haveFonts = std::filesystem::exists(kRegular) && std::filesystem::exists(kBold);
    for (float size : kSizes) {
        // The large sizes carry fewer glyphs, which keeps the font atlas texture small.
        const ImWchar* ranges = size <= 28 ? kWideRanges : kNarrowRanges;
        ImFontConfig cfg;
        cfg.OversampleH = size <= 20 ? 2 : 1;
        cfg.OversampleV = 1;
        if (haveFonts) {
            fonts_->regular.emplace_back(size, io.Fonts->AddFontFromFileTTF(kRegular, size, &cfg, ranges));
            fonts_->bold.emplace_back(size, io.Fonts->AddFontFromFileTTF(kBold, size, &cfg, ranges));
        } else {
            cfg.SizePixels = size;
            // Without both font files, ImGui's built-in font serves as regular and bold alike, so
            // bold text looks the same as regular.
            ImFont* f = io.Fonts->AddFontDefault(&cfg);
            fonts_->regular.emplace_back(size, f);
            fonts_->bold.emplace_back(size, f);
        }
    }
    // Index 1 is the 20 pixel regular font.
    io.FontDefault = fonts_->regular[1].second;
    ImGui_ImplSDL2_InitForOpenGL(window_, gl_);
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

Window::~Window() {
    // The backends go first, while the GL context and the ImGui context they release resources
    // from still exist.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    // Frees only the lookup lists; the ImFont objects belong to ImGui's atlas.
    delete fonts_;
    SDL_GL_DeleteContext(gl_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Size in pixels, which on a high-DPI display can exceed the WindowSize value.
glm::ivec2 Window::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Window::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

std::string Window::RendererName() const {
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString gives null when it fails, and a std::string must not be built from that.
    return r ? r : "";
}

void Window::BeginFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void Window::EndFrame() {
    ImGui::Render();
    glm::ivec2 size = DrawableSize();
    glViewport(0, 0, size.x, size.y);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void Window::Present() {
    SDL_GL_SwapWindow(window_);
}

void Window::ProcessEvent(const SDL_Event& e) {
    ImGui_ImplSDL2_ProcessEvent(&e);
}

ImFont* Window::Font(float pixels, bool bold) const {
    const auto& list = bold ? fonts_->bold : fonts_->regular;
    for (const auto& [size, font] : list)
        if (size >= pixels * 0.92f) return font;
    return list.back().second;
}

}  // namespace cab::frontend
