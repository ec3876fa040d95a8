#pragma once
// Where AudioSources send their sound. Headless the back end is silent; the front end installs one
// that plays through the sound device. Calls come from the main thread, keyed by the source's id.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Object.h"
#include "platform/core/TypeDesc.h"

namespace cab {

// What a sound is, for the player's volume settings: music (the cabin's hum, level music) or the
// rest. Each channel has a gain the back end applies on top of every voice's own volume.
enum class AudioChannel { Sound, Music };
CAB_ENUM(AudioChannel, Sound, Music)

struct AudioParams {
    float volume = 1;  // 0..1
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    AudioChannel channel = AudioChannel::Sound;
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

    // The gain of a whole channel (0..1, 0 when muted), for every voice on it now and later.
    virtual void SetChannelGain(AudioChannel, float) {}

    // The installed back end (the silent one until another is installed). A newly installed one is
    // given the channels' gains at once.
    static AudioBackend& Current();
    // nullptr restores the silent one.
    static void Install(std::unique_ptr<AudioBackend> backend);

    // The player's volume of a channel (0..1) and its mute, kept for the installed back end and
    // any installed later.
    static void SetChannel(AudioChannel channel, float volume, bool mute);
    // The gain that results: 0 when muted, else the volume clamped to 0..1.
    static float ChannelGain(AudioChannel channel);
};

class SilentAudioBackend final : public AudioBackend {
public:
    void Play(ObjectId, const AudioClip&, const AudioParams&) override {}
    void PlayOneShot(ObjectId, const AudioClip&, const AudioParams&) override {}
    void Stop(ObjectId) override {}
    void SetParams(ObjectId, const AudioParams&) override {}
};

}  // namespace cab
