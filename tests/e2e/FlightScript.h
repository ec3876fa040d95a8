#pragma once
// Scripts of automation requests (tests/e2e/scripts/*.jsonl) played against a running game. Each
// line is one protocol request, sent as written, with a few keys of the player's own that start
// with "$" and never reach the game:
//
//   "$expect": {POINTER: WANT, ...}  the response must match (JSON pointers into the response)
//   "$until":  {POINTER: WANT, ...}  repeat the request, ticking "$every" ticks (default 10) in
//                                    between, until it matches; more than "$within" ticks
//                                    (default 3600) ends the script as timed out; "$pause" waits
//                                    that many real milliseconds before each retry, for outside
//                                    services that answer on their own threads
//   "$save":   {NAME: POINTER}       keep a value of the response as variable NAME;
//              {NAME: [POINTER, REGEX]} keep the first group REGEX captures of a text
//   "$note":   "..."                 what the step is for (shown when it fails)
//
// WANT is a value (numbers compare with a tolerance of 1e-4), "$exists", "$absent", or one of
// {"$gt": x}, {"$ge": x}, {"$lt": x}, {"$le": x}, {"$ne": x}. "${NAME}" anywhere in a line is
// replaced by the variable: a text that is only "${NAME}" becomes its value as it is (a number
// stays a number), elsewhere its text. Blank lines and lines starting with '#' or "//" are
// comments. Every request must be answered with "ok": true unless it carries "$until".
#include <map>
#include <string>
#include <vector>

#include "GameProcess.h"

namespace gameflight {

struct ScriptResult {
    enum class Status { Passed, Failed, TimedOut };
    Status status = Status::Passed;
    std::string message;  // what failed, where
    int ticks = 0;        // ticks spent waiting in "$until" steps
    bool passed() const { return status == Status::Passed; }
};

class FlightScript {
public:
    // Reads tests/e2e/scripts/<name>.jsonl; a missing or malformed file fails the run.
    static FlightScript Load(const std::string& name);

    ScriptResult Run(GameProcess& game, std::map<std::string, cab::Json>& vars) const;

    // Replaces "${NAME}" as described above; unknown names are left as they are.
    static cab::Json Substitute(const cab::Json& value, const std::map<std::string, cab::Json>& vars);
    // Whether `response` satisfies every pointer of `want`; `why` says what did not.
    static bool Matches(const cab::Json& response, const cab::Json& want, std::string& why);

private:
    struct Line {
        int number = 0;
        cab::Json json;
    };
    std::string name_;
    std::vector<Line> lines_;
    std::string loadError_;
};

}  // namespace gameflight
