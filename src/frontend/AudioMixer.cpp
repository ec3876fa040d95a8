/*
 * Keeps a list of playing voices and sums them into the device's stereo buffer. The game thread
 * edits the list and Mix reads and advances it, all under one mutex, so a change takes effect
 * between two buffers and never inside one. Mix also drops voices that have run out.
 */
#include "frontend/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace cab::frontend {

void AudioMixer::Play(Key source, std::shared_ptr<const Pcm> pcm, const AudioParams& params) {
    std::lock_guard lock(mutex_);
    // A source has at most one voice of this kind, so a new Play replaces the old one, while its
    // one-shots ring on.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [&](const Voice& v) { return v.source == source && !v.oneShot; }),
                  voices_.end());
    // Null or empty sound starts nothing, though the old voice is already gone. Mix relies on
    // every voice having at least one frame when it wraps the position.
    if (pcm && pcm->frames() > 0) voices_.push_back({source, std::move(pcm), params, 0, false});
}

void AudioMixer::PlayOneShot(Key source, std::shared_ptr<const Pcm> pcm, const AudioParams& params) {
    if (!pcm || pcm->frames() == 0) return;
    std::lock_guard lock(mutex_);
    AudioParams p = params;
    p.loop = false;
    voices_.push_back({source, std::move(pcm), p, 0, true});
}

void AudioMixer::Stop(Key source) {
    std::lock_guard lock(mutex_);
    voices_.erase(
        std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == source; }),
        voices_.end());
}

void AudioMixer::SetParams(Key source, const AudioParams& params) {
    std::lock_guard lock(mutex_);
    for (auto& v : voices_) {
        if (v.source != source) continue;
        if (v.oneShot) {
            // A one-shot keeps its own volume (it was scaled when it started) and never loops.
            v.params.mute = params.mute;
            v.params.pitch = params.pitch;
        } else {
            v.params = params;
        }
    }
}

void AudioMixer::StopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

void AudioMixer::SetChannelGain(AudioChannel channel, float gain) {
    std::lock_guard lock(mutex_);
    // A gain that is not finite becomes silence, since clamp would let NaN through into the sum.
    channelGain_[channel] = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f;
}

float AudioMixer::ChannelGain(AudioChannel channel) const {
    std::lock_guard lock(mutex_);
    auto it = channelGain_.find(channel);
    return it == channelGain_.end() ? 1.0f : it->second;
}

int AudioMixer::ActiveVoices() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(std::max(frames, 0)) * 2, 0.0f);
    std::lock_guard lock(mutex_);
    for (auto& v : voices_) {
        const size_t n = v.pcm->frames();
        const float* s = v.pcm->samples.data();
        // The sign of the pitch is dropped, so a negative one plays forwards; zero or a non-finite
        // one holds the voice in place.
        const double step = std::isfinite(v.params.pitch) ? std::abs(v.params.pitch) : 0.0;
        auto channel = channelGain_.find(v.params.channel);
        const float channelGain = channel == channelGain_.end() ? 1.0f : channel->second;
        const float gain = v.params.mute ? 0.0f : std::clamp(v.params.volume, 0.0f, 1.0f) * channelGain;
        for (int f = 0; f < frames; ++f) {
            if (v.position >= static_cast<double>(n)) {
                if (!v.params.loop) break;
                // Keeps the fraction past the end, so loops stay in step: with 100 frames, 100.5
                // wraps to 0.5.
                v.position = std::fmod(v.position, static_cast<double>(n));
            }
            size_t i = static_cast<size_t>(v.position);
            // The neighbour to blend with; past the last frame it is the first one for a loop,
            // otherwise the last again. At position 2.25 the output is three quarters of frame 2
            // and one quarter of frame 3.
            size_t j = i + 1 < n ? i + 1 : (v.params.loop ? 0 : i);
            float t = static_cast<float>(v.position - static_cast<double>(i));
            if (gain > 0) {
                out[f * 2] += gain * (s[i * 2] + (s[j * 2] - s[i * 2]) * t);
                out[f * 2 + 1] += gain * (s[i * 2 + 1] + (s[j * 2 + 1] - s[i * 2 + 1]) * t);
            }
            // Advances silent voices as well, so an unmuted sound resumes where it would have
            // been.
            v.position += step;
        }
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](const Voice& v) {
                                     return !v.params.loop &&
                                            v.position >= static_cast<double>(v.pcm->frames());
                                 }),
                  voices_.end());
    // Clipped only after all voices are summed, so the result does not depend on their order.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace cab::frontend
