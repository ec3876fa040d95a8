// The windowed game: the fixed 60 Hz tick under the display's frame rate, automation requests from
// standard input (or a --script) answered between frames, and the screenshot mode for tests:
//   cabinora --screenshot F --ticks N [--script S]
// runs the script's requests (if any), then N ticks, draws one frame and writes it to F.
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <thread>

#include "app/AutomationServer.h"
#include "app/FlightRecording.h"
#include "app/FlightResume.h"
#include "app/GameHost.h"
#include "app/Program.h"
#include "app/ResumeOffer.h"
#include "frontend/FixedStep.h"
#include "frontend/Frontend.h"
#include "frontend/SdlGamepads.h"
#include "frontend/VirtualGamepad.h"
#include "frontend/Window.h"
#include "platform/io/Application.h"
#include "platform/services/Services.h"

namespace cab::frontend {

namespace {

// Lines of standard input that have arrived, without blocking the frame.
class StdinLines {
public:
    bool Next(std::string& line) {
        if (auto nl = buffer_.find('\n'); nl != std::string::npos) {
            line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            return true;
        }
        if (closed_) return false;
        pollfd p{STDIN_FILENO, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0 || !(p.revents & (POLLIN | POLLHUP))) return false;
        char chunk[4096];
        ssize_t n = read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) {
            closed_ = true;
            if (!buffer_.empty()) {
                line.swap(buffer_);
                buffer_.clear();
                return true;
            }
            return false;
        }
        buffer_.append(chunk, static_cast<size_t>(n));
        return Next(line);
    }

private:
    std::string buffer_;
    bool closed_ = false;
};

void Answer(app::AutomationServer& server, const std::string& line) {
    if (!app::AutomationServer::IsRequestLine(line)) return;
    std::string response = server.Handle(line);
    std::fwrite(response.data(), 1, response.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

bool Quitting(app::AutomationServer& server) {
    return server.quitRequested() || Application::QuitRequested();
}

}  // namespace

std::string NoDisplayReason() {
    // A video driver chosen by hand (offscreen, kmsdrm, ...) needs no display server.
    if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver && *driver) return "";
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!w || !*w)) return "neither DISPLAY nor WAYLAND_DISPLAY is set";
    if (!Window::DisplayAvailable())
        return std::string("the display ") + (x && *x ? x : w) + " cannot be reached";
    return "";
}

int RunWindow(app::GameHost& host, app::AutomationServer& server, const app::ProgramOptions& o) {
    const std::string& shotFile = o.screenshot;
    const bool shotMode = !shotFile.empty();

    FrontendOptions fo;
    fo.window.hidden = shotMode;
    fo.window.vsync = !shotMode;
    fo.audio = !shotMode;
    fo.renderScale = shotMode ? 1.0f : 0.0f;  // pictures for tests at full size; play adapts
    fo.ads = [] { return &services::Services::Instance().GetAdMediation(); };
    Frontend fe(host.world(), fo);

    server.SetScreenshotHandler([&fe](const app::Request& r) {
        std::string file = r.String("file");
        if (std::string problem = ScreenshotFileProblem(file); !problem.empty())
            throw app::CommandError(problem);
        std::string error;
        if (!fe.SaveScreenshot(file, error)) throw app::CommandError(error);
        PixelImage img = fe.Capture();
        return Json{{"file", file}, {"width", img.width}, {"height", img.height}};
    });
    // Automation's software pad, seen by the game only through SDL's controller events.
    std::unique_ptr<VirtualGamepad> pad;
    server.SetGamepadHandler([&pad](const app::GamepadAction& a) {
        using Kind = app::GamepadAction::Kind;
        if (a.kind == Kind::Plug) {
            if (pad) throw app::CommandError("a gamepad is plugged in already: unplug it first");
            auto p = std::make_unique<VirtualGamepad>(a.name);
            if (!p->ok()) throw app::CommandError("the software gamepad could not be made: " + p->error());
            pad = std::move(p);
            return;
        }
        if (!pad) throw app::CommandError("no gamepad is plugged in (\"plug\" one first)");
        if (a.kind == Kind::Unplug)
            pad.reset();
        else if (a.kind == Kind::Button)
            pad->Button(SdlGamepads::SdlButton(a.button), a.down);
        else
            pad->Axis(SdlGamepads::SdlAxis(a.axis), SdlGamepads::SdlAxisValue(a.axis, a.value));
    });
    struct Unhook {
        app::AutomationServer& s;
        ~Unhook() {
            s.SetScreenshotHandler(nullptr);
            s.SetGamepadHandler(nullptr);
        }
    } unhook{server};

    std::ifstream script;
    if (!o.script.empty()) {
        script.open(o.script);
        if (!script) {
            std::fprintf(stderr, "cabinora: cannot read the script %s\n", o.script.c_str());
            return 2;
        }
    }

    if (shotMode) {
        std::string line;
        while (script.is_open() && std::getline(script, line) && !Quitting(server)) {
            fe.PumpEvents();
            Answer(server, line);
        }
        for (long i = 0; i < o.ticks && !Quitting(server); ++i) {
            fe.PumpEvents();
            fe.BeforeTick();
            host.Tick();
            services::Services::Instance().Pump();
        }
        std::string error;
        if (!fe.SaveScreenshot(shotFile, error)) {
            std::fprintf(stderr, "cabinora: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }

    // A flight that a crash or a kill cut short is offered again, over the menu.
    std::optional<std::filesystem::path> resumable = app::FindResumableFlight(host);
    Ref<app::ResumeOffer> offer;
    if (resumable) {
        SceneObject* o = host.world().CreateObject("ResumeOffer");
        host.world().DontDestroyOnLoad(o);
        offer = Ref<app::ResumeOffer>(o->AddComponent<app::ResumeOffer>());
        try {
            offer.Get()->secondsIn =
                static_cast<float>(app::FlightRecording::Read(*resumable).lastSafeTick) / 60.0f;
        } catch (const std::exception&) {
        }
    }

    using Clock = std::chrono::steady_clock;
    FixedStep step;
    StdinLines input;
    auto last = Clock::now();
    const auto minFrame = std::chrono::microseconds(1'000'000 / 120);  // when the display does not pace us
    while (!Quitting(server)) {
        auto frameStart = Clock::now();
        if (!fe.PumpEvents()) break;
        // Automation: standard input as it arrives, a script one request per frame.
        std::string line;
        while (input.Next(line) && !Quitting(server)) Answer(server, line);
        if (script.is_open() && std::getline(script, line)) Answer(server, line);

        auto now = Clock::now();
        int ticks = step.Advance(std::chrono::duration<double>(now - last).count());
        last = now;
        for (int i = 0; i < ticks && !Quitting(server); ++i) {
            fe.BeforeTick();
            host.Tick();
        }
        if (app::ResumeOffer* o = offer.Get(); o && o->answer != app::ResumeOffer::None) {
            const bool resume = o->answer == app::ResumeOffer::Resume;
            host.world().Destroy(&o->gameObject());
            offer = {};
            if (resume && app::ResumeFlight(host, *resumable).empty()) {
                // The flight comes back paused: the player picks it up when ready, with Escape too.
                fe.PauseGame();
            } else if (!resume) {
                app::SetFlightAside(*resumable);
            }
            last = Clock::now();
        }
        services::Services::Instance().Pump();
        fe.RenderFrame(true);
        auto spent = Clock::now() - frameStart;
        if (spent < minFrame) std::this_thread::sleep_for(minFrame - spent);
    }
    return 0;
}

}  // namespace cab::frontend
