#pragma once
#include <nlohmann/json.hpp>

namespace cab {
// Field order matters (save files and the automation protocol list fields as declared), so the
// engine uses the insertion-ordered flavour everywhere.
using Json = nlohmann::ordered_json;
}  // namespace cab
