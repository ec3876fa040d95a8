#pragma once
// The engine's AudioBackend on the sound device: SDL audio pulls frames from an AudioMixer; WAV
// clips are loaded with SDL_LoadWAV on first use and converted to the device's format (a clip
// that cannot be read is logged once and stays silent).
#include <map>
#include <memory>
#include <string>

#include "frontend/AudioMixer.h"
#include "platform/audio/AudioBackend.h"

namespace cab::frontend {

class SdlAudioBackend final : public AudioBackend {
public:
    // nullptr with `error` set when no sound device opens (the game then stays silent).
    static std::unique_ptr<SdlAudioBackend> Open(std::string& error);
    ~SdlAudioBackend() override;

    void Play(ObjectId source, const AudioClip& clip, const AudioParams& params) override;
    void PlayOneShot(ObjectId source, const AudioClip& clip, const AudioParams& params) override;
    void Stop(ObjectId source) override;
    void SetParams(ObjectId source, const AudioParams& params) override;
    void SetChannelGain(AudioChannel channel, float gain) override { mixer_.SetChannelGain(channel, gain); }

    AudioMixer& mixer() { return mixer_; }
    int deviceRate() const { return rate_; }
    // The clip's samples at the device's format; nullptr when it has none.
    std::shared_ptr<const Pcm> Load(const AudioClip& clip);

private:
    SdlAudioBackend() = default;
    static void Callback(void* self, unsigned char* stream, int bytes);

    AudioMixer mixer_;
    unsigned device_ = 0;
    int rate_ = 48000;
    std::map<std::string, std::shared_ptr<const Pcm>> clips_;
};

}  // namespace cab::frontend
