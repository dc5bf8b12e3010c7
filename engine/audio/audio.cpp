// Audio players and the master volume.
#include "engine/audio/audio.h"

#include "engine/engine.h"

namespace ld {
namespace {
float g_master = 1;

AudioBackend* Audio() {
  auto* e = Engine::Current();
  return e ? &e->backend().audio() : nullptr;
}
}  // namespace

void AudioSource::SetVolume(float v) {
  volume_ = v < 0 ? 0 : (v > 1 ? 1 : v);
  if (auto* b = Audio()) b->VolumeChanged(*this);
}

float AudioSource::effectiveVolume() const { return ignoreListenerVolume ? volume_ : volume_ * g_master; }

void AudioSource::Play() {
  if (auto* b = Audio()) b->Play(*this);
}
void AudioSource::Pause() {
  if (auto* b = Audio()) b->Pause(*this);
}
void AudioSource::UnPause() {
  if (auto* b = Audio()) b->Resume(*this);
}
void AudioSource::Stop() {
  if (auto* b = Audio()) b->Stop(*this);
}
bool AudioSource::isPlaying() const {
  auto* b = Audio();
  return b && b->IsPlaying(*this);
}

void AudioSource::OnDestroy() {
  if (auto* b = Audio()) b->Forget(*this);
}

void AudioSource::SetMasterVolume(float v) {
  g_master = v < 0 ? 0 : (v > 1 ? 1 : v);
  auto* e = Engine::Current();
  if (!e) return;
  auto& audio = e->backend().audio();
  auto tell = [&audio](GameObject& o) {
    for (auto* s : o.GetComponents<AudioSource>()) audio.VolumeChanged(*s);
  };
  e->scenes().persistent().Visit(tell);
  e->scenes().active().Visit(tell);
}

float AudioSource::masterVolume() { return g_master; }

}  // namespace ld
