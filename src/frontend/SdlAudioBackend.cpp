/*
 * Plays clips through an SDL device that pulls its sound from mixer_. Open starts the device,
 * after which SDL calls Callback for each block of frames. The play calls fetch a clip's samples
 * through Load and hand them to the mixer under a key made from the source's id. Load keeps its
 * results in clips_, which the callback does not touch.
 */
#include "frontend/SdlAudioBackend.h"

#include <SDL.h>

#include <cstring>

#include "frontend/StderrQuiet.h"
#include "platform/core/Debug.h"

namespace cab::frontend {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error) {
    // The sound libraries' own chatter while they look for a device stays out of the console; the
    // caller says in one line what came of it.
    StderrQuiet quiet;
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no sound: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudioBackend::Callback;
    // SDL keeps this raw pointer; it stays valid when the unique_ptr is returned, as the object
    // itself does not move.
    want.userdata = b.get();
    // Only the rate may differ from the request, so Callback can count on stereo floats.
    b->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (b->device_ == 0) {
        error = std::string("no sound device: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    b->rate_ = have.freq;
    // SDL opens devices paused, so the callback starts after rate_ is set.
    SDL_PauseAudioDevice(b->device_, 0);
    return b;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Closing the device ends the callbacks, which must happen before mixer_ is destroyed.
    if (device_) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// SDL runs this on its audio thread. A stereo float frame is 8 bytes, so 8192 bytes ask for 1024
// frames.
void SdlAudioBackend::Callback(void* self, unsigned char* stream, int bytes) {
    auto* b = static_cast<SdlAudioBackend*>(self);
    b->mixer_.Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * 2));
}

std::shared_ptr<const Pcm> SdlAudioBackend::Load(const AudioClip& clip) {
    if (clip.filePath.empty()) return nullptr;
    if (auto it = clips_.find(clip.filePath); it != clips_.end()) return it->second;
    std::shared_ptr<const Pcm> result;
    SDL_AudioSpec wavFormat{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(clip.filePath.c_str(), &wavFormat, &data, &length)) {
        Debug::LogError("Sound \"" + clip.path + "\" cannot be played: " + SDL_GetError());
    } else {
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS, 2,
                              rate_) < 0) {
            Debug::LogError("Sound \"" + clip.path +
                            "\" has a format the device cannot take: " + SDL_GetError());
        } else {
            // SDL converts in place, so the buffer needs room for the largest intermediate size,
            // not just the source's length.
            std::vector<Uint8> buf(static_cast<size_t>(length) *
                                   static_cast<size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1));
            std::memcpy(buf.data(), data, length);
            cvt.buf = buf.data();
            cvt.len = static_cast<int>(length);
            // needed is 0 when the file already has the target format; the bytes are then used as
            // loaded, and len_cvt is not consulted.
            if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
                auto pcm = std::make_shared<Pcm>();
                size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
                pcm->samples.resize(bytes / sizeof(float));
                std::memcpy(pcm->samples.data(), buf.data(), pcm->samples.size() * sizeof(float));
                result = std::move(pcm);
            } else {
                Debug::LogError("Sound \"" + clip.path + "\" cannot be converted: " + SDL_GetError());
            }
        }
        SDL_FreeWAV(data);
    }
    // Failures are stored as nullptr too, so a bad file is neither read nor logged again. A file
    // changed on disk later is not reloaded either.
    clips_[clip.filePath] = result;
    return result;
}

// The first play of a file reads and converts it on the calling thread.
void SdlAudioBackend::Play(ObjectId source, const AudioClip& clip, const AudioParams& params) {
    mixer_.Play(AudioMixer::KeyOf(source), Load(clip), params);
}

void SdlAudioBackend::PlayOneShot(ObjectId source, const AudioClip& clip, const AudioParams& params) {
    mixer_.PlayOneShot(AudioMixer::KeyOf(source), Load(clip), params);
}

void SdlAudioBackend::Stop(ObjectId source) {
    mixer_.Stop(AudioMixer::KeyOf(source));
}

void SdlAudioBackend::SetParams(ObjectId source, const AudioParams& params) {
    mixer_.SetParams(AudioMixer::KeyOf(source), params);
}

}  // namespace cab::frontend
