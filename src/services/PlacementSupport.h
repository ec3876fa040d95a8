#pragma once
// What the small ad-placement components share.
#include <string_view>

class AdsManagerWrapper;

// The live facade, or nullptr with an error line naming the caller: the facade is meant to exist
// from the first scene on, so a missing one is reported rather than dereferenced.
AdsManagerWrapper* LiveFacade(std::string_view caller);
