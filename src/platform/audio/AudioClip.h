#pragma once
// A sound of the content folder. Only what the engine needs is read: the format and length from
// a PCM WAV file's header. The samples stay in the file for the audio back end to stream or load.
#include <memory>
#include <string>

#include "platform/core/Asset.h"
#include "platform/core/ClassInfo.h"

namespace cab {

class AudioClip final : public Asset {
public:
    std::string name;
    std::string filePath;  // empty for clips made in code
    int frequency = 0;     // samples per second
    int channels = 0;
    int bitsPerSample = 0;
    long samples = 0;  // per channel
    float length = 0;  // seconds

    // Parses a RIFF/WAVE file's fmt and data chunks; nullptr and `error` when it is not one.
    static std::shared_ptr<AudioClip> FromWavFile(const std::string& file, std::string& error);
    // A clip of a given length with no file (tests, generated sounds).
    static std::shared_ptr<AudioClip> Silent(std::string name, float seconds);

    CAB_RECORD(AudioClip) {
        t.Field("path", &AudioClip::path);
        t.Field("name", &AudioClip::name);
        t.Field("length", &AudioClip::length);
        t.Field("frequency", &AudioClip::frequency);
        t.Field("channels", &AudioClip::channels);
    }
};

}  // namespace cab
