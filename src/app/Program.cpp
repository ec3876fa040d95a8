/*
 * Turns the command line into a running game. A subcommand in the first argument takes over at
 * once; otherwise the options are parsed, the data folder, log level and random seed are set, and
 * only then is the GameHost built, since its start may already use them. After that either
 * RunHeadless answers requests from standard input or a script, or the window library is loaded
 * and given the host, the server and the options. Failures to start go through Fail.
 */
#include "app/Program.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/AutomationServer.h"
#include "app/FlightReplay.h"
#include "app/GameHost.h"
#include "app/HeadlessRunner.h"
#include "app/OptionChecks.h"
#include "app/SimCampaign.h"
#include "app/SimCommand.h"
#include "app/WindowLibrary.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/io/Application.h"
#include "platform/io/DataFolder.h"
#include "platform/scene/SceneError.h"

namespace cab::app {

namespace {

// Writes to standard error, which keeps the message out of the responses on standard output, and
// returns the exit code for the caller to pass on.
int Fail(const std::string& what) {
    std::fprintf(stderr, "cabinora: %s\n", what.c_str());
    return 2;
}

// The name a player typed to start the game: ./run sets CABINORA_LAUNCHER so that advice names it.
std::string Launcher() {
    const char* l = std::getenv("CABINORA_LAUNCHER");
    // An empty variable counts as unset.
    return l && *l ? l : "cabinora";
}

std::string SubcommandList() {
    const std::string me = Launcher();
    return "Subcommands (each has its own --help):\n"
           "  " +
           me +
           " sim ...          autopilot flights per level, summed up in a table\n"
           "  " +
           me +
           " sim-flight ...   one autopilot flight, its result as a JSON line\n"
           "  " +
           me +
           " sim --campaign   one player's flights in order (--flights N, --video-rate P)\n"
           "  " +
           me +
           " replay FILE      plays a recorded flight back headless, checking its state hash\n"
           "                             every second (the data folder keeps the last flights in flights/)\n"
           "\nWithout --headless the game opens its window; without a display use --headless or a virtual\n"
           "display (xvfb-run -a " +
           me +
           "). Saved progress, settings and logs live in --data-dir, else\n"
           "$CABINORA_DATA_DIR, $XDG_DATA_HOME/cabinora or ~/.local/share/cabinora.\n";
}

int RunHeadless(GameHost& host, AutomationServer& server, const ProgramOptions& o) {
    std::ifstream script;
    if (!o.script.empty()) {
        // Opened before the scene is loaded, so that an unreadable script ends the run early.
        script.open(o.script);
        if (!script) return Fail("cannot read the script " + o.script);
    }
    // Headless, an opened address (a link, the store page, the feedback mail) is an event of the
    // output stream, never a browser started on the machine.
    Application::SetUrlOpener([](const std::string&) { return true; });
    HeadlessRunner runner(server, stdout, o.quietEvents ? stderr : stdout);
    std::string error;
    // Fail prints to standard error directly, so the message appears although the runner has
    // switched the console log off.
    if (!host.LoadScene(o.scene, &error)) return Fail(error);
    return runner.Run(o.script.empty() ? std::cin : script);
}

}  // namespace

// A subcommand is recognised only as the very first argument: "cabinora sim" starts the simulator,
// "cabinora --seed 5 sim" goes to the parser below.
int RunProgram(int argc, char** argv) {
    // The flight simulator has its own options (SimCommand.h).
    if (argc > 1 && std::string(argv[1]) == "sim") return RunSimCommand(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "sim-flight") return RunSimFlightCommand(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "sim-campaign-flight")
        return RunSimCampaignFlightCommand(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "replay") return RunReplayCommand(argc, argv);
    ProgramOptions o;
    CLI::App cli{"Cabinora: serve the passengers of an airliner cabin before their patience runs out."};
    cli.add_flag("--headless", o.headless,
                 "Run without a window, answering automation requests (JSON Lines)");
    cli.add_option("--content", o.contentDir, "Content folder (build.json, scenes, prefabs, data)")
        ->check(CLI::ExistingDirectory);
    cli.add_option("--data-dir", o.dataDir, "Folder for saved progress, settings and logs");
    auto* seed = cli.add_option("--seed", o.seed, "Seed of the random stream, for a reproducible run")
                     ->check(SeedCheck());
    cli.add_option("--scene", o.scene, "First scene, by name or build index (default: build index 0)");
    cli.add_option("--script", o.script, "Read automation requests from FILE instead of standard input")
        ->check(CLI::ExistingFile);
    cli.add_flag("--quiet-events", o.quietEvents, "Write event lines to standard error, not standard output");
    auto* verbose = cli.add_flag("--verbose", o.verbose,
                                 "Show every log line on the console, not only warnings and errors");
    cli.add_option(
           "--log-level", o.logLevel,
           "Least level the console shows: info, warning (default) or error; the run log keeps every line")
        ->check([](const std::string& v) {
            // Only needed for the call: the check wants ParseLevel's verdict, and the text is
            // parsed again after all options are read.
            LogLevel level;
            return Debug::ParseLevel(v, level) ? std::string()
                                               : "\"" + v + "\" is not a log level (info, warning, error)";
        })
        ->excludes(verbose);
    auto* shot = cli.add_option("--screenshot", o.screenshot,
                                "Window: run the script, then --ticks ticks, save the frame as a PNG, exit");
    cli.add_option("--ticks", o.ticks, "Ticks to run before the --screenshot")->check(CLI::NonNegativeNumber);
    // CLI11 reports the two together as a usage error, because a headless run has no frame to
    // save.
    shot->excludes("--headless");
    cli.footer(SubcommandList());
    // This macro returns from RunProgram by itself after --help or a usage error, with CLI11's
    // exit code, so nothing below runs then.
    CLI11_PARSE(cli, argc, argv);
    // Tells "--seed 0" from no seed at all; o.seed is 0 in both cases.
    o.hasSeed = seed->count() > 0;

    // Must come before the GameHost, so that whatever it reads from the data folder comes from the
    // chosen one.
    if (!o.dataDir.empty()) DataFolder::SetOverride(std::filesystem::path(o.dataDir));
    // With --verbose the || stops early and Info is used. Otherwise ParseLevel fills `level` as
    // part of the test: "--log-level error" sets the error level. With neither option the console
    // level is left alone.
    if (LogLevel level = LogLevel::Info;
        o.verbose || (!o.logLevel.empty() && Debug::ParseLevel(o.logLevel, level)))
        Debug::SetConsoleLevel(o.verbose ? LogLevel::Info : level);
    // Seeded before the host and the first scene exist, so that numbers drawn while they start
    // come from the seeded stream too.
    if (o.hasSeed) Random::Seed(o.seed);
#ifndef CABINORA_HAS_FRONTEND
    // The exclusion above only covers a --headless that was typed. Here headless is about to be
    // forced, so --screenshot has to be refused first.
    if (!o.screenshot.empty()) return Fail("--screenshot needs the window, and this build has none");
    o.headless = true;  // this build has no window
#endif
    // Covers the host's constructor, which throws when the build list is wrong, as well as the
    // whole run; either way the player gets a message and exit code 2.
    try {
        HostOptions ho;
        ho.contentDir = o.contentDir;
        // Screenshot runs are for tests: their wall clock steps with the ticks, as headless.
        ho.manualClock = o.headless || !o.screenshot.empty();
        ho.recordFlights = true;
        // The server is built on the host, so the host is declared first and destroyed last.
        GameHost host(ho);
        AutomationServer server(host);
#ifdef CABINORA_HAS_FRONTEND
        if (!o.headless) {
            const std::string me = Launcher();
            std::string loadError;
            const WindowEntry* window = LoadWindowLibrary(loadError);
            if (!window)
                return Fail(loadError +
                            ".\n  Play without a window, driving the game by automation requests on "
                            "standard input:\n    " +
                            me + " --headless    (the requests: docs/automation.md)");
            // Asked before the scene is loaded, so that a machine without a display gets its
            // advice without waiting for the load.
            if (std::string why = window->noDisplayReason(); !why.empty()) {
                return Fail("there is no display to open the window on (" + why +
                            ").\n  Play without a window, driving the game by automation requests on "
                            "standard input:\n    " +
                            me +
                            " --headless    (the requests: docs/automation.md)\n"
                            "  Or open the window on a virtual display:\n    xvfb-run -a " +
                            me);
            }
            std::string error;
            if (!host.LoadScene(o.scene, &error)) return Fail(error);
            // The script, the screenshot and the tick count are not handled here; the window run
            // gets them with the options.
            return window->runWindow(host, server, o);
        }
#endif
        return RunHeadless(host, server, o);
    } catch (const SceneLoadError& e) {
        return Fail(e.what());
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}

}  // namespace cab::app
