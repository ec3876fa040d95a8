#pragma once
// Named text parameters of an analytics event, in the order the caller gave them.
#include <string>
#include <utility>
#include <vector>

namespace cab::services {

using TextParameters = std::vector<std::pair<std::string, std::string>>;

}  // namespace cab::services
