/*
 * Turns one line of text into one line of JSON. Handle parses the line and passes the result to
 * HandleJson, which looks the command up by name in a table filled by the constructor, checks the
 * request's keys and runs the command on the session. The session outlives each request, so what
 * one command leaves there is seen by the next. Exceptions thrown while a command is looked up or
 * run become error responses.
 */
#include "app/AutomationServer.h"

#include <exception>

#include "platform/core/Json.h"
#include "platform/io/Application.h"

namespace cab::app {

namespace {
Json Failure(std::string error) {
    return Json{{"ok", false}, {"error", std::move(error)}};
}
}  // namespace

AutomationServer::AutomationServer(GameHost& host) : session_(host) {
    AddSceneCommands(commands_);
    AddValueCommands(commands_);
    AddInputCommands(commands_);
    // The lambda keeps this and reads the table when it is called, so help lists itself too, and
    // the server has to stay at the address where it was built.
    commands_.push_back(
        {"help", {}, "the commands and the keys each takes", [this](AutomationSession&, const Request&) {
             Json list = Json::array();
             for (const auto& c : commands_)
                 list.push_back(Json{{"cmd", c.name}, {"keys", c.keys}, {"summary", c.summary}});
             return Json{{"value", std::move(list)}};
         }});
}

bool AutomationServer::quitRequested() const {
    return session_.quit || Application::QuitRequested();
}

bool AutomationServer::IsRequestLine(std::string_view line) {
    size_t i = line.find_first_not_of(" \t\r\n");
    if (i == std::string_view::npos) return false;
    line = line.substr(i);
    return !line.starts_with("#") && !line.starts_with("//");
}

std::string AutomationServer::Dump(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string AutomationServer::Handle(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    Json request;
    try {
        request = ParseJson(line);
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        if (auto colon = what.find(": ", what.find("parse error")); colon != std::string::npos)
            what = what.substr(colon + 2);
        return Dump(Failure("malformed request at column " + std::to_string(e.byte) + ": " + what));
    } catch (const Json::exception& e) {
        return Dump(Failure(std::string("malformed request: ") + e.what()));
    }
    return Dump(HandleJson(request));
}

Json AutomationServer::HandleJson(const Json& request) {
    Json response;
    try {
        if (!request.is_object()) throw CommandError("a request is a JSON object {\"cmd\": ..., ...}");
        Request r(request);
        std::string name = r.command();
        const Command* cmd = nullptr;
        // The loop does not stop at a match, so if two commands shared a name the one added later
        // would run.
        for (const auto& c : commands_)
            if (c.name == name) cmd = &c;
        if (!cmd) {
            std::string known;
            for (const auto& c : commands_) known += (known.empty() ? "" : ", ") + c.name;
            throw CommandError("unknown command \"" + name + "\" (commands: " + known + ")");
        }
        r.AllowOnly(cmd->keys);
        Json fields = cmd->run(session_, r);
        response = Json{{"ok", true}};
        for (auto it = fields.begin(); it != fields.end(); ++it) response[it.key()] = it.value();
    } catch (const ReflectError& e) {
        response = Failure(e.Pointer().empty() ? e.what() : e.Pointer() + ": " + e.what());
    } catch (const std::exception& e) {
        response = Failure(e.what());
    } catch (...) {
        response = Failure("the request failed for an unknown reason");
    }
    // This comes after the handlers, so failed requests get their id back as well. Text that does
    // not parse never gets this far, and its response carries no id.
    if (request.is_object() && request.contains("id")) {
        Json withId{{"id", request["id"]}};
        for (auto it = response.begin(); it != response.end(); ++it) withId[it.key()] = it.value();
        return withId;
    }
    return response;
}

}  // namespace cab::app
