// Audio through SDL_mixer: every playing AudioSource has a mixer channel of its own; the channel's
// volume is the source's effective volume (own volume times the master volume, or the own volume
// alone for the music player). Without an audio device everything is accepted and nothing sounds.
// Clips loaded in the background are decoded one after another on a thread of the mixer's that
// runs last; a source played before its clip is ready starts when it is (and counts as playing
// meanwhile).
#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/backend/sdl/sdl_internal.h"
#include "engine/core/log.h"
#include "engine/core/threads.h"

namespace ld {
namespace {
// Clamps to 0..1 first, so a volume outside that range still gives a valid mixer value; 0.3 * 128
// = 38.4 becomes 38.
int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }
}  // namespace

// Still holds a chunk only when the clip was let go before Ready() took it over.
SdlClip::Decoding::~Decoding() {
  if (chunk) Mix_FreeChunk(chunk);
}

SdlClip::~SdlClip() {
  if (chunk) Mix_FreeChunk(chunk);
}

// Polled by Play() and Update(). The first call after the decoder has finished moves the result
// into the clip; a failed decode also counts as ready, with a null chunk, so nobody waits for it
// forever.
bool SdlClip::Ready(int frequency, int channels, int bytes_per_sample) {
  if (!decoding) return true;
  if (!decoding->done.load(std::memory_order_acquire)) return false;
  // Ownership moves to the clip; leaving null behind keeps ~Decoding from freeing the same chunk.
  chunk = std::exchange(decoding->chunk, nullptr);
  if (!chunk) log::Warn("audio", "cannot decode '" + decoding->file.string() + "'");
  decoding.reset();
  SetLength(frequency, channels, bytes_per_sample);
  return true;
}

// The mixer converts clips to the device's format on loading, so the device's figures apply:
// 441000 bytes at 44100 Hz, 2 channels and 2 bytes per sample last 2.5 s. Without a chunk or a
// known format the length stays as it was.
void SdlClip::SetLength(int frequency, int channels, int bytes_per_sample) {
  if (chunk && frequency > 0 && channels > 0 && bytes_per_sample > 0)
    length = static_cast<float>(chunk->alen) / static_cast<float>(frequency * channels * bytes_per_sample);
}

SdlAudio::SdlAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log::Warn("audio", std::string("no audio device, the game runs silent: ") + SDL_GetError());
    return;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log::Warn("audio", std::string("no audio device, the game runs silent: ") + Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  open_ = true;
  // The index into voices_ is the mixer's channel number, so its size follows what the mixer
  // really allocated.
  voices_.resize(static_cast<size_t>(Mix_AllocateChannels(16)));
  Uint16 format = 0;
  if (Mix_QuerySpec(&frequency_, &format, &channels_)) bytesPerSample_ = SDL_AUDIO_BITSIZE(format) / 8;
}

// The decoder is joined before the mixer closes, since it may be inside Mix_LoadWAV. A decode
// under way is finished; queued ones are dropped.
SdlAudio::~SdlAudio() {
  if (decoder_.joinable()) {
    {
      std::lock_guard lock(decodeMutex_);
      // Set under the lock so that the decoder cannot miss it between testing its condition and
      // going to sleep.
      decodeStop_ = true;
      decodeQueue_.clear();
    }
    decodeWork_.notify_all();
    decoder_.join();
  }
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<AudioClip> SdlAudio::Load(const std::filesystem::path& file) {
  auto clip = std::make_shared<SdlClip>();
  if (!open_) return clip;  // silent runs still know the clip, so game logic is unchanged
  clip->chunk = Mix_LoadWAV(file.string().c_str());
  if (!clip->chunk) {
    log::Warn("audio", "cannot decode '" + file.string() + "': " + Mix_GetError());
    return nullptr;
  }
  clip->SetLength(frequency_, channels_, bytesPerSample_);
  return clip;
}

std::shared_ptr<AudioClip> SdlAudio::LoadInBackground(const std::filesystem::path& file) {
  if (!open_) return Load(file);
  // The thread starts with the first background load and then serves all later ones.
  if (!decoder_.joinable()) {
    decoder_ = ThreadIfPossible([this] {
      RunThisThreadLast();
      Decode();
    });
    if (!decoder_.joinable()) return Load(file);  // no threads here: decoded now
  }
  auto clip = std::make_shared<SdlClip>();
  clip->decoding = std::make_shared<SdlClip::Decoding>();
  clip->decoding->file = file;
  {
    std::lock_guard lock(decodeMutex_);
    // The queue shares only the Decoding, not the clip, so a clip can be destroyed while its job
    // is queued or running.
    decodeQueue_.push_back(clip->decoding);
  }
  decodeWork_.notify_one();
  return clip;
}

void SdlAudio::Decode() {
  for (;;) {
    std::shared_ptr<SdlClip::Decoding> job;
    {
      std::unique_lock lock(decodeMutex_);
      decodeWork_.wait(lock, [this] { return decodeStop_ || !decodeQueue_.empty(); });
      if (decodeStop_) return;
      job = std::move(decodeQueue_.front());
      decodeQueue_.pop_front();
    }
    // A clip let go before its turn is not decoded.
    if (job.use_count() > 1) job->chunk = Mix_LoadWAV(job->file.string().c_str());
    // Publishes the chunk to the acquire load in Ready(); the decoder must not touch the job's
    // chunk after this.
    job->done.store(true, std::memory_order_release);
  }
}

bool SdlAudio::ClipReady(SdlClip& clip) const { return clip.Ready(frequency_, channels_, bytesPerSample_); }

void SdlAudio::Update() {
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    AudioSource* s = it->second.source;
    auto* clip = dynamic_cast<SdlClip*>(s->clip.get());
    if (clip && !ClipReady(*clip)) {
      ++it;
      continue;
    }
    const bool paused = it->second.paused;
    // Erased before Play(), which erases the source's entry itself and would otherwise invalidate
    // the iterator.
    it = waiting_.erase(it);
    Play(*s);
    // Play() always starts unpaused, so a pause made during the wait is applied again here.
    if (paused) Pause(*s);
  }
}

int SdlAudio::ChannelOf(const AudioSource& s) const {
  auto it = channelOf_.find(&s);
  return it == channelOf_.end() ? -1 : it->second;
}

// Finished sounds are cleaned up only here, when their channel is wanted again; until then
// channelOf_ may still name them. Paused voices keep their channel. With none free the channels
// double, say from 16 to 32; -1 means the mixer gave no more.
int SdlAudio::FreeChannel() {
  for (size_t c = 0; c < voices_.size(); ++c) {
    Voice& v = voices_[c];
    if (!v.source || (!v.paused && !Mix_Playing(static_cast<int>(c)))) {
      if (v.source) channelOf_.erase(v.source);
      v = {};
      return static_cast<int>(c);
    }
  }
  const int n = static_cast<int>(voices_.size());
  voices_.resize(static_cast<size_t>(Mix_AllocateChannels(n * 2)));
  return static_cast<int>(voices_.size()) > n ? n : -1;
}

// Accepts -1, so callers can pass ChannelOf() unchecked.
void SdlAudio::Release(int channel) {
  if (channel < 0 || channel >= static_cast<int>(voices_.size())) return;
  Mix_HaltChannel(channel);
  if (voices_[channel].source) channelOf_.erase(voices_[channel].source);
  voices_[channel] = {};
}

void SdlAudio::Play(AudioSource& s) {
  auto* clip = dynamic_cast<SdlClip*>(s.clip.get());
  if (!open_) {
    // The value says whether the source counts as playing: a loop does until paused or stopped, a
    // one-shot is over at once.
    if (s.clip) silent_[&s] = s.loop;
    return;
  }
  // Playing again restarts the sound, and a source never holds two channels.
  Release(ChannelOf(s));
  waiting_.erase(&s);
  if (clip && !ClipReady(*clip)) {
    waiting_[&s] = {&s, false};
    return;
  }
  if (!clip || !clip->chunk) return;
  const int c = FreeChannel();
  if (c < 0) return;
  // Set before starting, because the channel still has the volume of its previous user.
  Mix_Volume(c, MixVolume(s.effectiveVolume()));
  if (Mix_PlayChannel(c, clip->chunk, s.loop ? -1 : 0) < 0) return;
  voices_[c] = {&s, false};
  channelOf_[&s] = c;
}

void SdlAudio::Pause(AudioSource& s) {
  if (!open_) {
    silent_.erase(&s);
    return;
  }
  if (auto w = waiting_.find(&s); w != waiting_.end()) w->second.paused = true;
  const int c = ChannelOf(s);
  // A finished sound must not be marked paused, or FreeChannel() would keep its channel reserved.
  if (c < 0 || !Mix_Playing(c)) return;
  Mix_Pause(c);
  voices_[c].paused = true;
}

void SdlAudio::Resume(AudioSource& s) {
  if (!open_) {
    if (s.clip && s.loop) silent_[&s] = true;
    return;
  }
  if (auto w = waiting_.find(&s); w != waiting_.end()) w->second.paused = false;
  const int c = ChannelOf(s);
  if (c < 0 || !voices_[c].paused) return;
  Mix_Resume(c);
  voices_[c].paused = false;
}

void SdlAudio::Stop(AudioSource& s) {
  silent_.erase(&s);
  waiting_.erase(&s);
  Release(ChannelOf(s));
}

// A waiting source has no channel and needs nothing here: Play() reads the volume when it starts.
void SdlAudio::VolumeChanged(AudioSource& s) {
  const int c = ChannelOf(s);
  if (c >= 0) Mix_Volume(c, MixVolume(s.effectiveVolume()));
}

bool SdlAudio::IsPlaying(const AudioSource& s) const {
  if (!open_) {
    auto it = silent_.find(&s);
    return it != silent_.end() && it->second;
  }
  if (auto w = waiting_.find(&s); w != waiting_.end()) return !w->second.paused;
  const int c = ChannelOf(s);
  // The mixer is asked too, since a finished sound keeps its entry in channelOf_ for a while.
  return c >= 0 && !voices_[c].paused && Mix_Playing(c);
}

// The maps are keyed by the source's address and Update() dereferences it, so this must run before
// a source is destroyed.
void SdlAudio::Forget(AudioSource& s) { Stop(s); }

}  // namespace ld
