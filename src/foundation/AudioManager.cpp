/*
 * Awake gives every catalogue entry an audio source on the surviving object, and Play looks an
 * entry up by name and starts that source. Play therefore depends on Awake having run, unless the
 * scene data already set a source.
 */
#include "foundation/AudioManager.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/engine/World.h"
#include "platform/scene/SceneObject.h"

void Sound::Reflect(cab::TypeBuilder<Sound>& t) {
    t.Field("Name", &Sound::Name);
    t.Field("clip", &Sound::clip);
    t.Field("volume", &Sound::volume);
    t.Field("pitch", &Sound::pitch);
    t.Field("loop", &Sound::loop);
    t.Field("source", &Sound::source);
}

void AudioManager::Reflect(cab::TypeBuilder<AudioManager>& t) {
    t.Field("sounds", &AudioManager::sounds);
    t.Method("Play", &AudioManager::Play);
}

void AudioManager::Awake() {
    if (AudioManager* first = instance.Get(); first && first != this) {
        // The first catalogue stays the only one; a copy in a later scene removes itself.
        cab::Destroy(&gameObject());
        return;
    }
    instance = this;
    cab::DontDestroyOnLoad(&gameObject());
    // Clip, volume and pitch are handed over once, here; a later change to an entry does not reach
    // its source.
    for (Sound& s : sounds) {
        cab::AudioSource* source = gameObject().AddComponent<cab::AudioSource>();
        s.source = source;
        source->clip = s.clip;
        source->volume = s.volume;
        source->pitch = s.pitch;
    }
}

void AudioManager::Play(const std::string& name) {
    for (Sound& s : sounds) {
        // The first match ends the search, so a second entry of the same name is never played.
        if (s.Name != name) continue;
        if (cab::AudioSource* source = s.source.Get())
            source->Play();
        else
            cab::Debug::LogError("Sound " + name + " has no audio source");
        return;
    }
    cab::Debug::LogError("Sound" + name + "not available");
}
