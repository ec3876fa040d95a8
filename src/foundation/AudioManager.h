#pragma once
// The game's one catalogue of short named sound effects. Lives on an object of the first scene and
// persists across loads; a second catalogue in a later scene removes its own object. Each entry gets
// its own audio source on the catalogue's object, so an entry never plays over itself.
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace cab {
class AudioClip;
class AudioSource;
}  // namespace cab

// One catalogue entry, authored in the scene data (source is filled at set-up).
struct Sound {
    std::string Name;  // compared exactly, case-sensitive
    cab::AssetRef<cab::AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;  // authored but not copied: catalogue sounds play once
    cab::Ref<cab::AudioSource> source;

    CAB_RECORD(Sound);
};

class AudioManager : public cab::Component {
public:
    std::vector<Sound> sounds;
    static inline cab::Ref<AudioManager> instance;

    void Awake() override;

    // Plays the first entry named `name`; logs "Sound<name>not available" when none is.
    void Play(const std::string& name);

    CAB_COMPONENT(AudioManager, cab::Component);
};
