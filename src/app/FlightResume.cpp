#include "app/FlightResume.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/FlightRecorder.h"
#include "app/FlightRecording.h"
#include "app/FlightReplay.h"
#include "app/GameHost.h"
#include "platform/core/Debug.h"
#include "platform/engine/World.h"
#include "platform/io/DataFolder.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace cab::app {

namespace fs = std::filesystem;

std::optional<fs::path> FindResumableFlight(const GameHost& host) {
    std::error_code ec;
    fs::path dir;
    try {
        dir = FlightsFolder();
    } catch (const std::exception&) {
        return std::nullopt;
    }
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".replay") files.push_back(e.path());
    if (files.empty()) return std::nullopt;
    fs::path newest = *std::max_element(files.begin(), files.end());
    try {
        FlightRecording r = FlightRecording::Read(newest);
        if (!r.end.empty() || r.lastSafeTick <= 0) return std::nullopt;
        if (!FlightReplay::BuildProblem(r, host).empty()) return std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
    return newest;
}

void SetFlightAside(const fs::path& file) {
    if (std::FILE* f = std::fopen(file.c_str(), "a")) {
        std::fputs("\n{\"t\": 0, \"end\": \"set aside\"}\n", f);
        std::fclose(f);
    }
}

std::string ResumeFlight(GameHost& host, const fs::path& file) {
    FlightRecording rec;
    try {
        rec = FlightRecording::Read(file);
    } catch (const std::exception& e) {
        return e.what();
    }
    if (std::string why = FlightReplay::BuildProblem(rec, host); !why.empty()) return why;
    // Inputs after the last safe point were never confirmed by a hash: they go, and the flight's
    // file goes on from the safe point.
    std::error_code ec;
    fs::resize_file(file, static_cast<std::uintmax_t>(rec.safeEnd), ec);
    if (ec) return "cannot trim " + file.string() + ": " + ec.message();

    const fs::path home = DataFolder::Path();
    std::string templ = (fs::temp_directory_path() / "cabinora-resume-XXXXXX").string();
    if (!mkdtemp(templ.data())) return "cannot make a scratch data folder";
    const fs::path scratch = templ;
    DataFolder::SetOverride(scratch);
    // The managers kept across scenes loaded what is saved now, not what the flight started from:
    // they go, and the flight's scene makes its own from the start's saved values, as it did then.
    std::vector<SceneObject*> kept;
    for (Transform* root : host.world().roots())
        if (root->gameObject().IsPersistent()) kept.push_back(&root->gameObject());
    for (SceneObject* o : kept) host.world().DestroyImmediate(o);
    std::string error = FlightReplay::Start(host, rec);
    ReplayOutcome o;
    if (error.empty()) {
        o = FlightReplay::Play(host, rec, rec.lastSafeTick);
        if (!o.error.empty())
            error = o.error;
        else if (o.differsAt >= 0)
            error = "the flight played differently at tick " + std::to_string(o.differsAt);
        else if (o.ticks != rec.lastSafeTick)
            error = "the recording ends before its last safe point";
    }
    // Back to the player's own folder: what the flight saved there stays as it was.
    DataFolder::SetOverride(home);
    fs::remove_all(scratch, ec);
    if (!error.empty()) {
        Debug::LogWarning("The interrupted flight cannot go on (" + error + "); back to the menu");
        SetFlightAside(file);
        host.LoadScene("SelectionScene", nullptr);
        return error;
    }
    if (FlightRecorder* r = host.recorder()) r->Continue(file, rec.lastSafeTick);
    Debug::Log("The interrupted flight goes on from " + std::to_string(rec.lastSafeTick / 60) + " s in");
    return "";
}

}  // namespace cab::app
