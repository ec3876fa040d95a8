#pragma once
// The sound device's mixer: every source's voice and one-shots, summed into stereo float frames
// at the device's rate with each voice's volume, pitch (by resampling), loop and mute. Called by
// the game thread (play, stop, parameters) and by the device's thread (Mix); each call is atomic.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace cab::frontend {

// Decoded sound: stereo interleaved float frames at the mixer's rate.
struct Pcm {
    std::vector<float> samples;
    size_t frames() const { return samples.size() / 2; }
};

class AudioMixer {
public:
    using Key = uint64_t;
    static Key KeyOf(ObjectId id) { return uint64_t(id.index) << 32 | id.generation; }

    void Play(Key source, std::shared_ptr<const Pcm> pcm, const AudioParams& params);
    void PlayOneShot(Key source, std::shared_ptr<const Pcm> pcm, const AudioParams& params);
    void Stop(Key source);
    void SetParams(Key source, const AudioParams& params);
    void StopAll();
    // Scales every voice on the channel (0..1), the player's volume setting.
    void SetChannelGain(AudioChannel channel, float gain);
    float ChannelGain(AudioChannel channel) const;

    // Writes `frames` stereo frames (summed, clipped to -1..1) and advances every voice.
    void Mix(float* out, int frames);
    // Voices still sounding (muted ones included).
    int ActiveVoices() const;

private:
    struct Voice {
        Key source;
        std::shared_ptr<const Pcm> pcm;
        AudioParams params;
        double position = 0;  // frames into pcm
        bool oneShot = false;
    };
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::map<AudioChannel, float> channelGain_;
};

}  // namespace cab::frontend
