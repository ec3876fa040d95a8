#pragma once
// Registers every type of the engine with the reflection registry (scene files find types by name
// only once registered) and installs Resources as the asset loader. Safe to call more than once.
namespace cab {

void RegisterEngineTypes();

}  // namespace cab
