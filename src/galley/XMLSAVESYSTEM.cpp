/*
 * Holds the untemplated file work behind the save and load templates: building paths, reading,
 * replacing, deleting and setting a bad file aside. Names pass through DataFolder::Resolve before
 * a file is touched.
 */
#include "galley/XMLSAVESYSTEM.h"

#include <ctime>
#include <stdexcept>
#include <system_error>

#include "platform/core/Clock.h"
#include "platform/io/DataFolder.h"

std::filesystem::path XMLSAVESYSTEM::PathFor(std::string_view fileName) {
    return cab::DataFolder::Resolve("/" + std::string(fileName));
}

void XMLSAVESYSTEM::WriteText(std::string_view fileName, const std::string& text) {
    cab::Files::ReplaceAtomically(PathFor(fileName), text);
}

std::string XMLSAVESYSTEM::ReadText(std::string_view fileName) {
    return ReadPath(PathFor(fileName));
}

std::string XMLSAVESYSTEM::ReadPath(const std::filesystem::path& p) {
    // Checked first so that a missing file gives its own message.
    if (!cab::Files::Exists(p)) throw std::runtime_error(p.string() + ": the file does not exist");
    // A list of every item several times over is well under a megabyte.
    return cab::Files::Read(p, kMaxFileBytes);
}

std::filesystem::path XMLSAVESYSTEM::LastGoodPathFor(std::string_view fileName) {
    return cab::DataFolder::Resolve("/" + std::string(fileName) + ".last-good");
}

void XMLSAVESYSTEM::Delete(std::string_view fileName) {
    cab::Files::Delete(PathFor(fileName));
}

std::filesystem::path XMLSAVESYSTEM::MoveAside(std::string_view fileName) {
    std::filesystem::path p = PathFor(fileName);
    std::time_t now = static_cast<std::time_t>(cab::Clock::Get().Now());
    std::tm utc{};
    // gmtime_r fills a local struct, so no shared static buffer is involved.
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::string base = p.string() + ".corrupt-" + stamp;
    std::filesystem::path aside = base;
    std::error_code ec;
    // symlink_status does not follow links, so even a dangling link counts as a taken name; the
    // tries run base, base-2, base-3.
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(aside, ec)); ++n)
        aside = base + "-" + std::to_string(n);
    // rename sets ec afresh, so whatever the probing left there is not mistaken for a failed move.
    std::filesystem::rename(p, aside, ec);
    if (ec) throw std::runtime_error("cannot move " + p.string() + " aside: " + ec.message());
    return aside;
}
