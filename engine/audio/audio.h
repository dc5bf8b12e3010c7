// Audio players as components, and the master volume.
//
// An AudioSource plays one clip at its own volume times the master volume, unless it ignores the
// master volume (the music player does). The backend does the mixing; without an audio device the
// game stays silent and goes on.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/object.h"

namespace ld {

class AudioClip;
class AudioSource;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts the source's clip from its beginning.
  virtual void Play(AudioSource& source) = 0;
  virtual void Pause(AudioSource& source) = 0;
  virtual void Resume(AudioSource& source) = 0;
  virtual void Stop(AudioSource& source) = 0;
  // The source's effective volume changed (its own volume or the master volume).
  virtual void VolumeChanged(AudioSource& source) = 0;
  virtual bool IsPlaying(const AudioSource& source) const = 0;
  // The source is going away: stop it and forget it.
  virtual void Forget(AudioSource& source) = 0;
};

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool ignoreListenerVolume = false;

  float volume() const { return volume_; }
  void SetVolume(float v);
  // volume times the master volume, or the own volume alone when ignoring the master volume.
  float effectiveVolume() const;

  void Play();
  void Pause();
  void UnPause();
  void Stop();
  bool isPlaying() const;

  // Tells every source in the scenes that the master volume changed.
  static void SetMasterVolume(float v);
  static float masterVolume();

 protected:
  void OnDestroy() override;

 private:
  float volume_ = 1;
};

}  // namespace ld
