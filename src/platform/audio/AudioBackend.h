#pragma once
// Where AudioSources send their sound. Headless the back end is silent; the front end installs one
// that plays through the sound device. Calls come from the main thread, keyed by the source's id.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Object.h"

namespace cab {

struct AudioParams {
    float volume = 1;  // 0..1
    float pitch = 1;
    bool loop = false;
    bool mute = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts `clip` on the source's voice, replacing what that voice played.
    virtual void Play(ObjectId source, const AudioClip& clip, const AudioParams& params) = 0;
    // Plays `clip` once beside the source's voice (not looped); `params.volume` includes the scale.
    virtual void PlayOneShot(ObjectId source, const AudioClip& clip, const AudioParams& params) = 0;
    // Stops the source's voice and its one-shots.
    virtual void Stop(ObjectId source) = 0;
    // New volume, pitch, loop or mute for what the source plays.
    virtual void SetParams(ObjectId source, const AudioParams& params) = 0;

    // The installed back end (the silent one until another is installed).
    static AudioBackend& Current();
    // nullptr restores the silent one.
    static void Install(std::unique_ptr<AudioBackend> backend);
};

class SilentAudioBackend final : public AudioBackend {
public:
    void Play(ObjectId, const AudioClip&, const AudioParams&) override {}
    void PlayOneShot(ObjectId, const AudioClip&, const AudioParams&) override {}
    void Stop(ObjectId) override {}
    void SetParams(ObjectId, const AudioParams&) override {}
};

}  // namespace cab
