// Scene and prefab files: read, checked and built into a world, against the test content's
// prefabs. Every refusal must be a SceneLoadError; anything else (a crash, another exception)
// is a finding.
#include "FuzzSupport.h"
#include "platform/engine/World.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::SetUpOnce();
    static const cab::SceneLoader loader(CABINORA_FUZZ_CONTENT);
    cab::World world;
    try {
        cab::SceneModel model = loader.ParseScene(fuzz::Text(data, size), "fuzz.json");
        loader.Build(model, world);
        world.Tick();
    } catch (const cab::SceneLoadError&) {
    }
    return 0;
}
