#pragma once
// An object that outlives scene loads until one of the named scenes arrives; a second copy (the
// same scene loaded again) removes itself.
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace cab {
struct Scene;
enum class LoadSceneMode;
}  // namespace cab

class DontDestroyScript : public cab::Component {
public:
    std::vector<std::string> DestroyInScenes;
    static inline cab::Ref<DontDestroyScript> instance;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnSceneLoaded(const cab::Scene& scene, cab::LoadSceneMode mode);

    CAB_COMPONENT(DontDestroyScript, cab::Component);

private:
    int listener_ = 0;
};
