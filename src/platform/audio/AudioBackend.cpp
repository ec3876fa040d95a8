/*
 * Holds the one installed back end and the channel gains, kept apart so that the gains outlive any
 * back end. SetChannel stores a gain and forwards it; Install replays the stored gains to the
 * newcomer.
 */
#include "platform/audio/AudioBackend.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace cab {

namespace {
std::unique_ptr<AudioBackend>& Installed() {
    static std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudioBackend>();
    return backend;
}

constexpr std::array kChannels = {AudioChannel::Sound, AudioChannel::Music};

std::array<float, kChannels.size()>& Gains() {
    static std::array<float, kChannels.size()> gains{1.0f, 1.0f};
    return gains;
}

// Enum values index the gains directly; anything beyond the last channel shares its slot.
size_t Slot(AudioChannel c) {
    return std::min(static_cast<size_t>(c), kChannels.size() - 1);
}
}  // namespace

void AudioBackend::SetChannel(AudioChannel channel, float volume, bool mute) {
    // NaN and infinity give silence; 1.5 becomes 1.
    const float gain = mute || !std::isfinite(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    Gains()[Slot(channel)] = gain;
    Current().SetChannelGain(channel, gain);
}

float AudioBackend::ChannelGain(AudioChannel channel) {
    return Gains()[Slot(channel)];
}

AudioBackend& AudioBackend::Current() {
    return *Installed();
}

void AudioBackend::Install(std::unique_ptr<AudioBackend> backend) {
    Installed() = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    for (AudioChannel c : kChannels) Installed()->SetChannelGain(c, ChannelGain(c));
}

}  // namespace cab
